// A page for the panel's browser test: "?window=main" hosts a small scripted
// engine on the real bus, "?window=panel" shows the real panel view.

import { createRoot } from "react-dom/client";
import { windowKind } from "../../src/shared/bridge";
import { buildSnapshot } from "../../src/shared/buildSnapshot";
import type { AppCommand, AppSnapshot, Buddy } from "../../src/shared/snapshot";
import { publishSnapshot } from "../../src/shared/snapshotBus";
import { emptySource } from "../../src/testing/engineState";
import { makeBuddy } from "../../src/testing/factories";
import { Panel } from "../../src/Panel/Panel";

declare global {
  interface Window {
    dispatched: AppCommand[];
    engineSnapshot: () => AppSnapshot;
  }
}

const person = (userId: string, name: string, patch: Partial<Buddy> = {}): Buddy =>
  makeBuddy({ userId, name, avatarId: 2, ...patch });

class ScriptedEngine {
  private state: AppSnapshot = {
    ...buildSnapshot(emptySource(), Date.now()),
    auth: "signed_in",
    room: { id: "r1", name: "Night Owls", seatCount: 6, theme: "loft" },
    hereCount: 3,
    mySeat: "seated",
    holdsDesk: true,
    myPose: "working",
    myStatus: { workingOn: "Release notes", stuckWith: null, celebrating: null },
    buddies: [
      person("me", "Ana", { isMe: true, text: "Release notes" }),
      person("bo", "Bo", { status: "celebrating", text: "Shipped it" }),
      person("cy", "Cy", { status: "needs_hand", text: "Flaky CI" }),
    ],
    features: { focus: true, play: true },
  };
  private readonly listeners = new Set<(snapshot: AppSnapshot) => void>();

  getSnapshot = () => this.state;
  subscribe = (listener: (snapshot: AppSnapshot) => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  dispatch = (command: AppCommand) => {
    window.dispatched.push(command);
    if (command.type === "cheer") {
      const cheered = !this.state.cheeredUsers.includes(command.userId);
      this.state = {
        ...this.state,
        cheeredUsers: cheered
          ? [...this.state.cheeredUsers, command.userId]
          : this.state.cheeredUsers.filter((u) => u !== command.userId),
        overlayResult: { requestId: command.requestId, kind: "cheer", userId: command.userId, ok: true, cheered },
      };
    } else if (command.type === "start_focus") {
      const now = Date.now();
      this.state = {
        ...this.state,
        myFocus: { started: new Date(now).toISOString(), until: new Date(now + command.length * 60_000).toISOString() },
      };
    } else return;
    for (const listener of this.listeners) listener(this.state);
  };
}

window.dispatched = [];
const root = createRoot(document.getElementById("root")!);
if (windowKind() === "main") {
  const engine = new ScriptedEngine();
  window.engineSnapshot = engine.getSnapshot;
  publishSnapshot(engine);
  root.render(<p>host</p>);
} else {
  root.render(<Panel />);
}
