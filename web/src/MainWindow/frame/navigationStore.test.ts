import { afterEach, describe, expect, it, vi } from "vitest";
import { onStandConfirmRequest, onStatusEditorRequest } from "../../shared/deskRequests";
import { onPageEvent, raisePageEvent } from "../../shared/pageEvents";
import { DEFAULT_SNAPSHOT, type AppCommand, type RoomSummary, type ViewSnapshot } from "../../shared/snapshot";
import { makeBuddy } from "../../testing/factories";
import {
  GEMS_ROUTE,
  HISTORY_ROUTE,
  IDEAS_ROUTE,
  pageKey,
  pageKind,
  ROOM_ROUTE,
  START_ROUTE,
  type MainRoute,
  type PageKey,
  type PageKind,
} from "./mainRoute";
import { NavigationStore } from "./navigationStore";

describe("page kind", () => {
  const cases: Array<[MainRoute, PageKind, PageKey]> = [
    [START_ROUTE, "home", "home"],
    [HISTORY_ROUTE, "history", "history"],
    [ROOM_ROUTE, "room", "room"],
    [{ tab: "explore" }, "explore", "explore"],
    [IDEAS_ROUTE, "explore", "explore"],
    [{ tab: "settings" }, "settings", "settings"],
    [GEMS_ROUTE, "settings", "gems"],
    [{ tab: "feedback" }, "feedback", "feedback"],
    [{ tab: "tasks" }, "tasks", "tasks"],
  ];
  it.each(cases)("%j shows %s from the page table's %s entry", (route, kind, key) => {
    expect(pageKind(route)).toBe(kind);
    expect(pageKey(route)).toBe(key);
  });
});

const room = (id: string, patch: Partial<RoomSummary> = {}): RoomSummary => ({
  id,
  name: `Room ${id}`,
  theme: "greenhouse",
  here: 0,
  members: 2,
  active: false,
  startedByMe: false,
  unread: 0,
  chatMuted: false,
  ...patch,
});

const inRoom = (id: string | null, patch: Partial<ViewSnapshot> = {}): ViewSnapshot => ({
  ...DEFAULT_SNAPSHOT,
  auth: "signed_in",
  room: id ? { id, name: `Room ${id}`, seatCount: 10, theme: "greenhouse" } : null,
  rooms: [room("a", { active: id === "a" }), room("b", { active: id === "b" })],
  holdsDesk: true,
  mySeat: "seated",
  ...patch,
});

describe("navigation store", () => {
  let stops: Array<() => void> = [];
  afterEach(() => {
    for (const stop of stops) stop();
    stops = [];
  });

  /** A store following the page's events, fed the snapshots the test publishes. */
  function frame(first: ViewSnapshot = inRoom("a")) {
    let snapshot = first;
    const ticks: Array<() => void> = [];
    const sent: AppCommand[] = [];
    const toasts: string[] = [];
    const store = new NavigationStore({
      snapshot: () => snapshot,
      send: (command) => sent.push(command),
      showToast: (text) => toasts.push(text),
      nextTick: (run) => ticks.push(run),
    });
    stops.push(store.follow());
    const sitCard = vi.fn();
    stops.push(onPageEvent("qm:sit-card-open", sitCard));
    const publish = (next: ViewSnapshot) => {
      snapshot = next;
      store.onSnapshot(next);
    };
    const runTicks = () => ticks.splice(0).forEach((run) => run());
    return { store, sent, toasts, sitCard, publish, runTicks };
  }

  it("starts at home and tells listeners only about real changes", () => {
    const { store } = frame();
    const listener = vi.fn();
    store.subscribe(listener);
    expect(store.route).toEqual(START_ROUTE);
    store.go({ tab: "home" });
    expect(listener).not.toHaveBeenCalled();
    store.go(HISTORY_ROUTE);
    store.go(GEMS_ROUTE);
    expect(listener).toHaveBeenCalledTimes(2);
    expect(store.route).toEqual(GEMS_ROUTE);
  });

  it("goes to the people page and to the room for a stand-up confirmation", () => {
    const { store } = frame();
    const confirm = vi.fn();
    stops.push(onStandConfirmRequest(confirm));
    raisePageEvent("qm:open-people");
    expect(store.route).toEqual({ tab: "people" });
    raisePageEvent("qm:open-stand-confirm");
    expect(store.route).toEqual(ROOM_ROUTE);
    expect(confirm).toHaveBeenCalledTimes(1);
  });

  it("shows the sit card only after the room place is on", () => {
    const { store, sitCard, runTicks } = frame();
    raisePageEvent("qm:sit-card-show");
    expect(store.route).toEqual(ROOM_ROUTE);
    expect(sitCard).not.toHaveBeenCalled();
    runTicks();
    expect(sitCard).toHaveBeenCalledTimes(1);
  });

  it("sits down from the inbox: in the current room at once, in another once the switch has landed", () => {
    const here = frame();
    here.store.sitDownIn("a");
    here.runTicks();
    expect(here.store.route).toEqual(ROOM_ROUTE);
    expect(here.sitCard).toHaveBeenCalledTimes(1);
    expect(here.sent).toEqual([]);

    const there = frame();
    there.store.sitDownIn("b");
    there.runTicks();
    expect(there.sent).toEqual([{ type: "switch_room", roomId: "b" }]);
    there.publish(inRoom("a", { busy: true }));
    there.runTicks();
    expect(there.sitCard).not.toHaveBeenCalled();
    there.publish(inRoom("b"));
    there.runTicks();
    expect(there.sitCard).toHaveBeenCalledTimes(1);
    // Once only: later snapshots of that room open nothing more.
    there.publish(inRoom("b"));
    there.runTicks();
    expect(there.sitCard).toHaveBeenCalledTimes(1);
  });

  it("opens feedback when a page asks for it", () => {
    const { store } = frame();
    raisePageEvent("qm:open-feedback");
    expect(store.getState().feedbackOpen).toBe(true);
  });

  it("opens the sit card instead of the status picker while out of a desk", () => {
    const out = frame(inRoom("a", { holdsDesk: false, mySeat: "out" }));
    const editor = vi.fn();
    stops.push(onStatusEditorRequest(editor));
    raisePageEvent("qm:open-status", { pose: "need_hand" });
    expect(out.store.route).toEqual(START_ROUTE);
    expect(out.sitCard).toHaveBeenCalledTimes(1);
    expect(editor).not.toHaveBeenCalled();
    for (const stop of stops.splice(0)) stop();

    const seated = frame();
    stops.push(onStatusEditorRequest(editor));
    raisePageEvent("qm:open-status", { pose: "need_hand" });
    expect(seated.store.route).toEqual(ROOM_ROUTE);
    expect(seated.sitCard).not.toHaveBeenCalled();
    expect(editor).toHaveBeenCalledWith("need_hand");
  });

  it("opens the invite flow the detail names, only with a room", () => {
    const { store, publish } = frame();
    const cases: Array<["now" | "plan" | undefined, string]> = [
      ["now", "room"],
      ["plan", "friend"],
      [undefined, "chooser"],
    ];
    for (const [detail, flow] of cases) {
      raisePageEvent("qm:open-invite-chooser", detail);
      expect(store.getState().invite).toBe(flow);
      store.openInvite(null);
    }
    publish(inRoom(null));
    raisePageEvent("qm:open-invite-chooser");
    expect(store.getState().invite).toBeNull();
  });

  it("routes a clicked notification: sits switch rooms, others go to the room page with the detail", () => {
    const { store, sent } = frame();
    raisePageEvent("rarederuza:notify-open", { kind: "sits", roomId: "b" });
    expect(store.route).toEqual(ROOM_ROUTE);
    expect(sent).toEqual([{ type: "switch_room", roomId: "b" }]);

    store.go(START_ROUTE);
    raisePageEvent("rarederuza:notify-open", { kind: "chat", roomId: "a" });
    expect(store.route).toEqual(ROOM_ROUTE);
    expect(store.getState().notifyOpen).toEqual({ kind: "chat", roomId: "a" });
    store.takeNotifyOpen();
    // With the room page open, the page itself follows the event.
    raisePageEvent("rarederuza:notify-open", { kind: "chat", roomId: "a" });
    expect(store.getState().notifyOpen).toBeNull();
  });

  it("switches to another of the user's rooms for a notification about it, and hands the page the rest", () => {
    const { store, sent } = frame();
    raisePageEvent("rarederuza:notify-open", { kind: "room", roomId: "b" });
    expect(store.route).toEqual(ROOM_ROUTE);
    expect(sent).toEqual([{ type: "switch_room", roomId: "b" }]);
    expect(store.getState().notifyOpen).toEqual({ kind: "room", roomId: "b" });
    // A room the user is not in switches nothing.
    raisePageEvent("rarederuza:notify-open", { kind: "room", roomId: "elsewhere" });
    expect(sent).toHaveLength(1);
  });

  it("stops following when told to", () => {
    const { store } = frame();
    for (const stop of stops.splice(0)) stop();
    raisePageEvent("qm:open-people");
    expect(store.route).toEqual(START_ROUTE);
  });

  describe("switching rooms", () => {
    it("goes to the room place, clears the selection and switches only to another room", () => {
      const { store, sent } = frame();
      store.selectPerson("u-2");
      store.switchRoom("a");
      expect(store.route).toEqual(ROOM_ROUTE);
      expect(store.getState().selectedPersonId).toBeNull();
      expect(sent).toEqual([]);
      store.switchRoom("b");
      expect(sent).toEqual([{ type: "switch_room", roomId: "b" }]);
    });

    it("sends a command for the current room at once", () => {
      const { store, sent } = frame();
      store.inRoom("a", { type: "set_chat_muted", muted: true });
      expect(sent).toEqual([{ type: "set_chat_muted", muted: true }]);
      expect(store.getState().waiting).toBeNull();
    });

    it("sends a waiting command once, on the first snapshot showing that room", () => {
      const { store, sent, publish } = frame();
      store.inRoom("b", { type: "set_chat_muted", muted: true });
      expect(sent).toEqual([{ type: "switch_room", roomId: "b" }]);
      publish(inRoom("a", { busy: true }));
      publish(inRoom("b"));
      publish(inRoom("b"));
      expect(sent).toEqual([
        { type: "switch_room", roomId: "b" },
        { type: "set_chat_muted", muted: true },
      ]);
      expect(store.getState().waiting).toBeNull();
    });

    it("opens the invite chooser after switching for another room's invite", () => {
      const { store, publish } = frame();
      store.inviteFor("b");
      expect(store.getState().invite).toBeNull();
      publish(inRoom("b"));
      expect(store.getState().invite).toBe("chooser");
    });

    it.each([
      ["now", "room"],
      ["plan", "friend"],
    ] as const)("opens the dialog a room menu's %s names, after the switch for another room", (mode, flow) => {
      const here = frame();
      here.store.inviteFor("a", mode);
      expect(here.store.getState().invite).toBe(flow);
      const there = frame();
      there.store.inviteFor("b", mode);
      expect(there.store.getState().invite).toBeNull();
      there.publish(inRoom("b"));
      expect(there.store.getState().invite).toBe(flow);
    });

    it.each([
      [
        "the switch failed",
        (f: ReturnType<typeof frame>) => {
          f.publish(inRoom("a", { busy: true }));
          f.publish(inRoom("a", { busy: false, error: "Something went wrong. Try again." }));
        },
      ],
      // Snapshots are coalesced: a quick failure may show without its busy phase.
      [
        "the switch failed before it showed busy",
        (f: ReturnType<typeof frame>) => f.publish(inRoom("a", { error: "Something went wrong. Try again." })),
      ],
      ["the user switched elsewhere", (f: ReturnType<typeof frame>) => f.store.switchRoom("a")],
      ["the user switched to that room again", (f: ReturnType<typeof frame>) => f.store.switchRoom("b")],
    ])("drops a waiting command when %s, so entering that room later sends nothing", (_case, after) => {
      const f = frame();
      f.store.inRoom("b", { type: "set_chat_muted", muted: true });
      after(f);
      expect(f.store.getState().waiting).toBeNull();
      f.store.switchRoom("b");
      f.publish(inRoom("b"));
      expect(f.sent.filter((c) => c.type === "set_chat_muted")).toEqual([]);
    });

    it("keeps waiting through an error while the switch has not started", () => {
      const f = frame(inRoom("a", { error: "Older failure" }));
      f.store.inRoom("b", { type: "set_chat_muted", muted: true });
      f.publish(inRoom("a", { error: "Older failure" }));
      f.publish(inRoom("b"));
      expect(f.sent.at(-1)).toEqual({ type: "set_chat_muted", muted: true });
    });
  });

  it("clears the selected person once they are no longer stuck", () => {
    const stuck = makeBuddy({ userId: "u-2", status: "needs_hand" });
    const { store, publish } = frame(inRoom("a", { buddies: [stuck] }));
    store.selectPerson("u-2");
    publish(inRoom("a", { buddies: [stuck] }));
    expect(store.getState().selectedPersonId).toBe("u-2");
    publish(inRoom("a", { buddies: [{ ...stuck, status: "working" }] }));
    expect(store.getState().selectedPersonId).toBeNull();
  });

  it("opens the user's own room from a link and refuses any other", () => {
    const { store, sent, toasts } = frame();
    store.openRoomLink("b");
    expect(sent).toEqual([{ type: "switch_room", roomId: "b" }]);
    store.go(START_ROUTE);
    store.openRoomLink("zzz");
    expect(toasts).toEqual(["You're not in that room."]);
    expect(store.route).toEqual(START_ROUTE);
  });

  it("carries out action results", () => {
    const { store, sent, toasts, sitCard, runTicks } = frame();
    const editor = vi.fn();
    stops.push(onStatusEditorRequest(editor));
    store.runAction({ kind: "command", command: { type: "lower_hand" } });
    expect(sent).toEqual([{ type: "lower_hand" }]);
    store.runAction({ kind: "none", reason: "Sit down first." });
    expect(toasts).toEqual(["Sit down first."]);
    store.runAction({ kind: "status", pose: "need_hand" });
    expect(store.route).toEqual(ROOM_ROUTE);
    expect(editor).toHaveBeenCalledWith("need_hand");
    store.go(START_ROUTE);
    store.runAction({ kind: "sit_card" });
    expect(store.route).toEqual(ROOM_ROUTE);
    runTicks();
    expect(sitCard).toHaveBeenCalledTimes(1);
  });

  it("runs the desk shortcuts through their rules on the latest snapshot", () => {
    const { store, sent, toasts, publish } = frame(inRoom("a", { myPose: "need_hand" }));
    store.deskShortcut("hand");
    expect(sent).toEqual([{ type: "lower_hand" }]);
    publish(inRoom(null, { mySeat: "out", holdsDesk: false }));
    store.deskShortcut("seat");
    expect(toasts).toEqual(["Join a room first."]);
  });

  it("writes in chat when a message box is there, and says to open the chat when not", () => {
    const composer = document.createElement("textarea");
    composer.setAttribute("data-chat-composer", "");
    const f = frame();
    f.store.writeInChat();
    f.runTicks();
    expect(f.store.route).toEqual(ROOM_ROUTE);
    expect(f.toasts).toEqual(["Open the chat to write."]);
    document.body.append(composer);
    f.store.writeInChat();
    f.runTicks();
    expect(document.activeElement).toBe(composer);
    composer.remove();
  });

  it("closes the add-room dialog into the room it made, or into explore", () => {
    const { store, sent } = frame();
    store.openAddRoom("code");
    store.addRoomDone({ roomId: "b" });
    expect(store.getState().addRoom).toBeNull();
    expect(sent).toEqual([{ type: "switch_room", roomId: "b" }]);
    store.openAddRoom("new");
    store.addRoomDone("explore");
    expect(store.route).toEqual({ tab: "explore" });
  });

  it("binds each shortcut to its place or action", () => {
    const { store, sent, publish } = frame(inRoom("a", { rooms: [room("a", { active: true }), room("b"), room("c")] }));
    const run = store.shortcutActions();
    const places: Array<[keyof typeof run, MainRoute]> = [
      ["history", HISTORY_ROUTE],
      ["ideas", IDEAS_ROUTE],
      ["settings", { tab: "settings" }],
      ["explore", { tab: "explore" }],
      ["home", START_ROUTE],
    ];
    for (const [id, route] of places) {
      run[id]();
      expect(store.route).toEqual(route);
    }
    run.palette();
    expect(store.getState().paletteOpen).toBe(true);
    run.palette();
    expect(store.getState().paletteOpen).toBe(false);
    run.invite();
    expect(store.getState().invite).toBe("chooser");
    run.prevRoom();
    expect(sent).toEqual([{ type: "switch_room", roomId: "c" }]);
    publish(inRoom(null, { rooms: [room("a")] }));
    run.nextRoom();
    expect(sent).toHaveLength(1);
  });
});

describe("the raise-hand hotkey and the switcher's rows", () => {
  const stops: Array<() => void> = [];
  afterEach(() => {
    for (const stop of stops.splice(0)) stop();
  });

  function store(snapshot: ViewSnapshot) {
    const sent: AppCommand[] = [];
    const toasts: string[] = [];
    const showMain = vi.fn();
    const made = new NavigationStore({
      snapshot: () => snapshot,
      send: (command) => sent.push(command),
      showToast: (text) => toasts.push(text),
      nextTick: (run) => run(),
      showMain,
    });
    const editor = vi.fn();
    stops.push(onStatusEditorRequest(editor));
    return { store: made, sent, toasts, showMain, editor };
  }

  it.each<[string, ViewSnapshot, AppCommand[], boolean]>([
    ["seated and working: the window comes forward on the stuck pose", inRoom("a", { myPose: "working" }), [], true],
    [
      "with the hand raised: it is lowered from behind",
      inRoom("a", { myPose: "need_hand" }),
      [{ type: "lower_hand" }],
      false,
    ],
    ["out of a desk: nothing", inRoom("a", { mySeat: "out", holdsDesk: false }), [], false],
    ["without a room: nothing", inRoom(null), [], false],
  ])("%s", (_name, snapshot, commands, opens) => {
    const f = store(snapshot);
    f.store.hotkeyPressed();
    expect(f.sent).toEqual(commands);
    expect(f.showMain).toHaveBeenCalledTimes(opens ? 1 : 0);
    expect(f.store.route).toEqual(opens ? ROOM_ROUTE : START_ROUTE);
    expect(f.editor.mock.calls).toEqual(opens ? [["need_hand"]] : []);
    expect(f.toasts).toEqual([]);
  });

  it("carries out each kind of row", () => {
    const f = store(inRoom("a", { buddies: [makeBuddy({ userId: "u-maya", name: "Maya" })] }));
    f.store.runPalette({ kind: "place", route: IDEAS_ROUTE });
    expect(f.store.route).toEqual(IDEAS_ROUTE);
    f.store.runPalette({ kind: "status" });
    expect([f.store.route, f.editor.mock.calls]).toEqual([ROOM_ROUTE, [[undefined]]]);
    f.store.runPalette({ kind: "invite", mode: "plan" });
    expect(f.store.getState().invite).toBe("friend");
    f.store.runPalette({ kind: "dialog", mode: "code" });
    expect(f.store.getState().addRoom).toBe("code");
    f.store.runPalette({ kind: "place", route: { tab: "feedback" } });
    expect([f.store.getState().feedbackOpen, f.store.route]).toEqual([true, ROOM_ROUTE]);
    f.store.runPalette({ kind: "command", command: { type: "set_away", away: false } });
    f.store.runPalette({ kind: "hand" });
    f.store.runPalette({ kind: "switch_room", roomId: "b" });
    expect(f.sent).toEqual([
      { type: "set_away", away: false },
      { type: "switch_room", roomId: "b" },
    ]);
    // The hand row of a working person opens the editor on the stuck pose.
    expect(f.editor.mock.calls.at(-1)).toEqual(["need_hand"]);
  });
});
