// What the main window shows while it does not yet know who is signed in,
// and while a gate's chunk is still on its way.

import { Skeleton } from "../../ui/Spinner";

export const BOOT_TEXTS = { loading: "Loading Rarederuza" } as const;

export function BootScreen() {
  return (
    <main className="root-screen boot" role="status" aria-label={BOOT_TEXTS.loading}>
      <div className="root-card boot-card" aria-hidden="true">
        <Skeleton shape="block" width={48} height={48} />
        <Skeleton width="60%" height={16} />
        <Skeleton width="85%" height={12} />
        <Skeleton width="70%" height={12} />
      </div>
    </main>
  );
}
