// The program's icon (a face at a desk), stored beside the page, where a
// screen shows the app's name: the sign-in card and the signed-out panel.

const APP_MARK = `${import.meta.env.BASE_URL}app-icon.png`;

export function AppMark({ size, className }: { size: number; className?: string }) {
  return <img className={className} src={APP_MARK} alt="" width={size} height={size} draggable={false} />;
}
