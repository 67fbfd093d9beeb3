// Which place the signed-in frame shows, and the selections the frame keeps
// across pages (open dialogs, the selected person, a command waiting for a
// room switch). Rail clicks, shortcuts and links go through its methods; the
// in-page events other views raise ("qm:open-people", "qm:sit-card-show", …)
// move it too, once the frame follows them. The frame hands it every new
// snapshot, which is when a waiting room command is sent or dropped.

import { useSyncExternalStore } from "react";
import {
  deskActionState,
  focusAction,
  handAction,
  openSitCard,
  seatAction,
  type DeskAction,
} from "../../shared/deskActions";
import { requestStandConfirm, requestStatusEditor } from "../../shared/deskRequests";
import { onPageEvent, raisePageEvent } from "../../shared/pageEvents";
import { openPerson } from "../people/personSheet";
import type { SwitcherAction } from "../screens/switcher/switcherView";
import type { ShortcutId } from "../../shared/shortcuts/shortcutTable";
import type { AppCommand, ViewSnapshot } from "../../shared/snapshot";
import type { FrameControls } from "./frameControls";
import {
  START_FEEDBACK,
  START_FRAME_STATE,
  type AddRoomMode,
  type FeedbackTarget,
  type FrameState,
  type InviteFlow,
  type WaitingRoomCommand,
} from "./frameState";
import { FRAME_TEXTS } from "./frameTexts";
import { steppedRoom } from "./roomOrder";
import { HISTORY_ROUTE, IDEAS_ROUTE, ROOM_ROUTE, START_ROUTE, sameRoute, type MainRoute } from "./mainRoute";

export interface NavigationDeps {
  /** The latest snapshot. */
  snapshot: () => ViewSnapshot;
  send: (command: AppCommand) => void;
  showToast: (text: string) => void;
  /** Runs after the current event has been handled (the page's next tick by default). */
  nextTick?: (run: () => void) => void;
  now?: () => number;
  /** The chat's message box, when a page shows one. */
  findComposer?: () => HTMLElement | null;
  /** Brings the main window forward (the system-wide hotkey is pressed from other programs). */
  showMain?: () => void;
}

/** Where the chat view marks its message box. */
export const COMPOSER_SELECTOR = "[data-chat-composer]";

/** The shortcuts the frame carries out itself; sending and Escape belong to the message boxes and layers. */
export type FrameShortcut = Exclude<ShortcutId, "send" | "escape">;

const DESK_RULES = { hand: handAction, seat: seatAction, focus: focusAction } as const;

export class NavigationStore {
  private state: FrameState = START_FRAME_STATE;
  private readonly listeners = new Set<() => void>();
  private readonly nextTick: (run: () => void) => void;
  private readonly now: () => number;
  private readonly findComposer: () => HTMLElement | null;
  /** The switch a waiting command rides on has been seen busy: its end without the room is a failure. */
  private switchSeenBusy = false;
  /** The error showing when that switch was sent; snapshots are coalesced, so its busy phase may never show. */
  private errorAtSwitch: string | null = null;

  /** What pages and dialogs may ask of the frame, bound to this store. */
  readonly controls: FrameControls;

  constructor(private readonly deps: NavigationDeps) {
    this.nextTick = deps.nextTick ?? ((run) => void setTimeout(run, 0));
    this.now = deps.now ?? Date.now;
    this.findComposer = deps.findComposer ?? (() => document.querySelector<HTMLElement>(COMPOSER_SELECTOR));
    this.controls = {
      go: (route) => this.go(route),
      switchRoom: (roomId) => this.switchRoom(roomId),
      showToast: (text) => deps.showToast(text),
      openFeedback: (target) => this.openFeedback(target),
      openAddRoom: (mode) => this.openAddRoom(mode),
      openInvite: (flow) => this.openInvite(flow),
      selectPerson: (userId) => this.selectPerson(userId),
      takeNotifyOpen: () => this.takeNotifyOpen(),
      inviteFor: (roomId) => this.inviteFor(roomId),
      inRoom: (roomId, command) => this.inRoom(roomId, command),
    };
  }

  get route(): MainRoute {
    return this.state.route;
  }

  readonly getState = (): FrameState => this.state;
  readonly getRoute = (): MainRoute => this.state.route;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private set(patch: Partial<FrameState>): void {
    const next = { ...this.state, ...patch };
    if (
      Object.keys(patch).every((key) => Object.is(next[key as keyof FrameState], this.state[key as keyof FrameState]))
    )
      return;
    this.state = next;
    for (const listener of [...this.listeners]) listener();
  }

  private get hasRoom(): boolean {
    return this.deps.snapshot().room != null;
  }

  go(route: MainRoute): void {
    if (sameRoute(route, this.state.route)) return;
    this.set({ route });
  }

  // ---- Rooms ----------------------------------------------------------------

  /**
   * The room place, nobody selected, and the switch itself when it is
   * another room. A command waiting for an earlier switch is dropped: it
   * belonged to that switch, and must not fire when the user later enters
   * its room on their own.
   */
  switchRoom(roomId: string): void {
    this.set({
      route: sameRoute(this.state.route, ROOM_ROUTE) ? this.state.route : ROOM_ROUTE,
      selectedPersonId: null,
      waiting: null,
    });
    const snapshot = this.deps.snapshot();
    if (roomId !== snapshot.room?.id) {
      this.switchSeenBusy = false;
      this.errorAtSwitch = snapshot.error;
      this.deps.send({ type: "switch_room", roomId });
    }
  }

  /** Runs `command` in that room: at once when it is the current room, else after switching to it. */
  inRoom(roomId: string, command: AppCommand): void {
    if (roomId === this.deps.snapshot().room?.id) {
      this.deps.send(command);
      return;
    }
    this.switchRoom(roomId);
    this.set({ waiting: { roomId, command } });
  }

  /**
   * An invite asked for a room from the rail: the dialog the choice names
   * ("now" the room invite, "plan" a planned time; the chooser without one),
   * in the current room at once, in another after switching to it.
   */
  inviteFor(roomId: string, mode?: "now" | "plan"): void {
    const flow: InviteFlow = mode === "now" ? "room" : mode === "plan" ? "friend" : "chooser";
    if (roomId === this.deps.snapshot().room?.id) {
      this.openInvite(flow);
      return;
    }
    this.switchRoom(roomId);
    this.set({ waiting: { roomId, command: null, invite: flow } });
  }

  /** An inbox row's target: a room switches to it, anything else is the People tab. */
  openInboxTarget(target: { kind: "room"; roomId: string } | { kind: "people" }): void {
    if (target.kind === "room" && (this.deps.snapshot().rooms ?? []).some((r) => r.id === target.roomId)) {
      this.switchRoom(target.roomId);
    } else {
      this.go({ tab: "people" });
    }
  }

  /** A room's schedule on a local date; a room the user is not in shows People instead. */
  openSchedule(roomId: string, date: string): void {
    if (!(this.deps.snapshot().rooms ?? []).some((r) => r.id === roomId)) {
      this.go({ tab: "people" });
      return;
    }
    raisePageEvent("rarederuza:open-schedule", { roomId, date });
  }

  /** "Sit down" from the inbox: that room, then its sit card. */
  sitDownIn(roomId: string): void {
    if (roomId === this.deps.snapshot().room?.id) {
      this.go(ROOM_ROUTE);
      raisePageEvent("qm:sit-card-show");
      return;
    }
    this.switchRoom(roomId);
    this.set({ waiting: { roomId, command: null, sitCard: true } });
  }

  /** A room link: the user's own room opens, any other is refused with a toast. */
  openRoomLink(roomId: string): void {
    const rooms = this.deps.snapshot().rooms ?? [];
    if (rooms.some((r) => r.id === roomId)) this.switchRoom(roomId);
    else this.deps.showToast(FRAME_TEXTS.notInRoom);
  }

  /** The previous/next room shortcuts. */
  stepRoom(step: 1 | -1): void {
    const snapshot = this.deps.snapshot();
    const roomId = steppedRoom(snapshot.rooms ?? [], snapshot.room?.id ?? null, step);
    if (roomId !== null) this.switchRoom(roomId);
  }

  /** Called with every new snapshot. */
  onSnapshot(snapshot: ViewSnapshot): void {
    this.settleWaiting(snapshot);
    const selected = this.state.selectedPersonId;
    if (selected !== null) {
      const buddy = snapshot.buddies.find((b) => b.userId === selected);
      if (buddy?.status !== "needs_hand") this.set({ selectedPersonId: null });
    }
  }

  private settleWaiting(snapshot: ViewSnapshot): void {
    const waiting = this.state.waiting;
    if (!waiting) return;
    if (snapshot.room?.id === waiting.roomId) {
      this.set({ waiting: null });
      this.fire(waiting);
      return;
    }
    if (snapshot.busy) {
      this.switchSeenBusy = true;
      return;
    }
    // The switch is over, failed, and left the user in another room: the
    // command must not fire the next time the user enters that room. An
    // error that was already showing when the switch went out says nothing
    // until the switch has been seen running.
    if (snapshot.error && (this.switchSeenBusy || this.errorAtSwitch === null)) this.set({ waiting: null });
  }

  private fire(waiting: WaitingRoomCommand): void {
    if (waiting.invite) this.openInvite(waiting.invite);
    if (waiting.sitCard) raisePageEvent("qm:sit-card-show");
    if (waiting.command) this.deps.send(waiting.command);
  }

  // ---- Dialogs and selections ---------------------------------------------

  openFeedback(target: Partial<FeedbackTarget> = {}): void {
    this.set({ feedback: { ...START_FEEDBACK, ...target }, feedbackOpen: true });
  }

  closeFeedback(): void {
    this.set({ feedbackOpen: false });
  }

  openAddRoom(mode: AddRoomMode | null): void {
    this.set({ addRoom: mode });
  }

  /** The add-room dialog closed: with a room id it switches there; "explore" goes to the explore tab. */
  addRoomDone(outcome?: { roomId: string } | "explore"): void {
    this.set({ addRoom: null });
    if (outcome === "explore") this.go({ tab: "explore" });
    else if (outcome) this.switchRoom(outcome.roomId);
  }

  /** Invite dialogs need a room; without one nothing opens. */
  openInvite(flow: InviteFlow | null): void {
    if (flow !== null && !this.hasRoom) return;
    this.set({ invite: flow });
  }

  setPalette(open: boolean): void {
    this.set({ paletteOpen: open });
  }

  /** The room page took the notification it was handed. */
  takeNotifyOpen(): void {
    this.set({ notifyOpen: null });
  }

  selectPerson(userId: string | null): void {
    this.set({ selectedPersonId: userId });
  }

  // ---- Actions --------------------------------------------------------------

  /** Carries out what a desk, hand or focus rule decided. */
  runAction(action: DeskAction): void {
    switch (action.kind) {
      case "command":
        this.deps.send(action.command);
        return;
      case "status":
        this.go(ROOM_ROUTE);
        requestStatusEditor(action.pose);
        return;
      case "stand_confirm":
        this.go(ROOM_ROUTE);
        requestStandConfirm();
        return;
      case "sit_card":
        this.showSitCard();
        return;
      case "none":
        this.deps.showToast(action.reason);
        return;
    }
  }

  /** The hand, seat and focus shortcuts: the rule decides from the latest snapshot. */
  deskShortcut(kind: "hand" | "seat" | "focus"): void {
    const state = deskActionState(this.deps.snapshot(), this.now());
    this.runAction(DESK_RULES[kind](state));
  }

  /**
   * The system-wide raise-hand hotkey, pressed while another program may be
   * in front: opening the status editor needs the window, so it comes
   * forward on the room place, where the editor lives; lowering the hand is
   * just sent. Anything else (no room, not at a desk) is left alone, as a
   * toast in a window behind others would go unseen.
   */
  hotkeyPressed(): void {
    const action = handAction(deskActionState(this.deps.snapshot(), this.now()));
    if (action.kind === "command") {
      this.deps.send(action.command);
    } else if (action.kind === "status") {
      this.deps.showMain?.();
      this.go(ROOM_ROUTE);
      requestStatusEditor(action.pose);
    }
  }

  /** The composer shortcut: the room place, then the chat's message box once the page is there. */
  writeInChat(): void {
    this.go(ROOM_ROUTE);
    this.nextTick(() => {
      const composer = this.findComposer();
      if (composer) composer.focus();
      else this.deps.showToast(FRAME_TEXTS.openChatToWrite);
    });
  }

  /** What each keyboard shortcut does, by its id, for the shortcut bindings to call. */
  shortcutActions(): Record<FrameShortcut, () => void> {
    return {
      palette: () => this.setPalette(!this.state.paletteOpen),
      invite: () => this.openInvite("chooser"),
      home: () => this.go(START_ROUTE),
      explore: () => this.go({ tab: "explore" }),
      ideas: () => this.go(IDEAS_ROUTE),
      history: () => this.go(HISTORY_ROUTE),
      settings: () => this.go({ tab: "settings" }),
      composer: () => this.writeInChat(),
      hand: () => this.deskShortcut("hand"),
      seat: () => this.deskShortcut("seat"),
      focus: () => this.deskShortcut("focus"),
      prevRoom: () => this.stepRoom(-1),
      nextRoom: () => this.stepRoom(1),
    };
  }

  /** A row chosen in the quick switcher (which has closed itself already). */
  runPalette(action: SwitcherAction): void {
    switch (action.kind) {
      case "switch_room":
        this.switchRoom(action.roomId);
        return;
      case "person": {
        const buddy = this.deps.snapshot().buddies.find((b) => b.userId === action.userId);
        if (buddy)
          openPerson({
            userId: buddy.userId,
            name: buddy.name,
            avatarId: buddy.avatarId,
            look: buddy.look,
            inRoom: true,
          });
        return;
      }
      case "seat":
      case "hand":
      case "focus":
        this.deskShortcut(action.kind);
        return;
      case "status":
        this.go(ROOM_ROUTE);
        requestStatusEditor();
        return;
      case "command":
        this.deps.send(action.command);
        return;
      case "invite":
        this.openInvite(action.mode === "now" ? "room" : "friend");
        return;
      case "dialog":
        this.openAddRoom(action.mode);
        return;
      case "place":
        if (action.route.tab === "feedback") this.openFeedback();
        else this.go(action.route);
        return;
    }
  }

  /** The sit card opens on the room page, so the page must be there first. */
  private showSitCard(): void {
    this.go(ROOM_ROUTE);
    this.nextTick(openSitCard);
  }

  /** Follows the in-page events that move the frame; returns the stop function. */
  follow(): () => void {
    const stops = [
      onPageEvent("qm:open-people", () => this.go({ tab: "people" })),
      onPageEvent("qm:open-feedback", () => this.openFeedback()),
      onPageEvent("qm:open-stand-confirm", () => this.runAction({ kind: "stand_confirm" })),
      onPageEvent("qm:sit-card-show", () => this.showSitCard()),
      onPageEvent("qm:open-invite-chooser", (detail) =>
        this.openInvite(detail === "now" ? "room" : detail === "plan" ? "friend" : "chooser"),
      ),
      // Out of a desk there is no status to pick: sitting down comes first.
      onPageEvent("qm:open-status", (detail) => {
        const snapshot = this.deps.snapshot();
        if (!(snapshot.holdsDesk ?? snapshot.mySeat !== "out")) {
          openSitCard();
          return;
        }
        this.go(ROOM_ROUTE);
        requestStatusEditor(detail?.pose);
      }),
      // An open room page follows the event itself; otherwise it gets the detail once it is there.
      onPageEvent("rarederuza:notify-open", (detail) => {
        const snapshot = this.deps.snapshot();
        const elsewhere =
          !!detail.roomId &&
          detail.roomId !== snapshot.room?.id &&
          (snapshot.rooms ?? []).some((r) => r.id === detail.roomId);
        if (detail.kind === "sits") {
          if (detail.roomId) this.switchRoom(detail.roomId);
        } else if (elsewhere) {
          // About another of the user's rooms: that room first, then the page opens the rest.
          this.switchRoom(detail.roomId as string);
          this.set({ notifyOpen: detail });
        } else if (!sameRoute(this.state.route, ROOM_ROUTE)) {
          this.set({ route: ROOM_ROUTE, notifyOpen: detail });
        }
      }),
    ];
    return () => {
      for (const stop of stops) stop();
    };
  }
}

/** The frame's current place; re-renders when it changes. */
export function useMainRoute(store: NavigationStore): MainRoute {
  return useSyncExternalStore(store.subscribe, store.getRoute, store.getRoute);
}

/** The frame's whole state; re-renders on any change. */
export function useFrameState(store: NavigationStore): FrameState {
  return useSyncExternalStore(store.subscribe, store.getState, store.getState);
}
