// The signed-in frame: what the main window shows while the user is signed
// in. It loads as a chunk of its own (the root's `renderFrame` slot), and
// its places as chunks of theirs (lazyPlace).

import { useSnapshotSlice } from "../../shared/snapshotSlice";
import type { FrameProps } from "../MainWindow";

export function SignedInFrame(_props: FrameProps) {
  const userId = useSnapshotSlice((s) => s.me?.userId ?? "");
  return <main className="app-frame" data-testid="app-frame" data-user={userId} />;
}
