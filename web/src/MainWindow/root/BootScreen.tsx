// What the main window shows while it does not yet know who is signed in,
// and while a gate's chunk is still on its way.

export const BOOT_TEXTS = { loading: "Loading Rarederuza" } as const;

export function BootScreen() {
  return (
    <main className="boot" role="status" aria-label={BOOT_TEXTS.loading}>
      <div className="logo" aria-hidden="true" />
      <div className="placeholder-line" aria-hidden="true" />
      <div className="placeholder-line" aria-hidden="true" />
      <div className="placeholder-line" aria-hidden="true" />
    </main>
  );
}
