// A page for the browser tests of the snapshot bus: "?window=main" hosts a
// small recording engine on the real bus, "?window=panel" follows it with the
// real hook and sends commands through the real sender.

import { createRoot } from "react-dom/client";
import { windowKind } from "../../src/shared/bridge";
import { buildSnapshot } from "../../src/shared/buildSnapshot";
import type { AppCommand, AppSnapshot } from "../../src/shared/snapshot";
import { requestIdMaker } from "../../src/shared/snapshot";
import { publishSnapshot, sendCommand, useSnapshot } from "../../src/shared/snapshotBus";
import { emptySource } from "../../src/testing/engineState";

declare global {
  interface Window {
    dispatched: AppCommand[];
    sendCheer: (userId: string) => string;
  }
}

class RecordingEngine {
  private handled: AppCommand[] = [];
  private readonly listeners = new Set<(snapshot: AppSnapshot) => void>();

  getSnapshot = (): AppSnapshot => ({
    ...buildSnapshot(emptySource(), Date.now()),
    discussionsRev: this.handled.length,
    notice: this.handled.at(-1)?.type ?? null,
  });

  subscribe = (listener: (snapshot: AppSnapshot) => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  dispatch = (command: AppCommand) => {
    this.handled.push(command);
    window.dispatched = this.handled;
    const snapshot = this.getSnapshot();
    for (const listener of this.listeners) listener(snapshot);
  };
}

function Follower() {
  const snapshot = useSnapshot();
  return (
    <output data-testid="follower" data-rev={snapshot.discussionsRev ?? "none"} data-notice={snapshot.notice ?? ""} />
  );
}

window.dispatched = [];
const nextRequestId = requestIdMaker("panel");
window.sendCheer = (userId) => {
  const requestId = nextRequestId();
  sendCommand({ type: "cheer", userId, requestId });
  return requestId;
};

if (windowKind() === "main") publishSnapshot(new RecordingEngine());
createRoot(document.getElementById("root")!).render(<Follower />);
