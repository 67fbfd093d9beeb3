// The main window's desktop notifications: what changed between snapshots,
// new join requests to the user's own rooms, and new inbox rows, each
// decided at the moment it arrives; and, when the window gains the focus,
// the target of the newest notification shown (per source, in order) is
// opened if it is at most two minutes old.

import type { InboxNotification } from "../../shared/inbox/inboxRows";
import type { PushPrefs } from "../../shared/inbox/inboxRows";
import type { NotifyPrefs } from "../../shared/notify/notifyPrefs";
import type { QuietHours } from "../../shared/notify/quietHours";
import {
  decideNotification,
  newRequests,
  notificationEvents,
  type NotificationEvent,
  type NotifyProjection,
} from "../../shared/notify/notifyRules";
import type { NotifyTarget } from "../../shared/notify/desktopNotify";
import type { ViewSnapshot } from "../../shared/snapshot";
import type { BackendFacade } from "../backend/backendFacade";
import { afterShowing, holdBack, inboxNotificationText, sessionRole, type DayCount } from "./inboxNotify";

export const CLICK_WINDOW_MS = 120_000;
export const JOIN_POLL_MS = 60_000;
const SESSION_DAYS = 2;

export interface NotifyDriverDeps {
  backend: Pick<BackendFacade, "getPushPrefs" | "getUpcomingPlans" | "listJoinRequests">;
  show(title: string, body: string): Promise<boolean>;
  now(): number;
  zone(): string;
  scheduler: { register(run: () => unknown, everyMs: number): () => void };
  prefs: { read(): NotifyPrefs; write(prefs: NotifyPrefs): void };
  quiet: { read(): QuietHours; write(quiet: QuietHours): void };
  focus: { read(): boolean; onChange(listener: (focused: boolean) => void): () => void; start(): () => void };
  chatVisible(): boolean;
  /** The chat's own mention notification, taken (and cleared) when the window gains the focus. */
  takeMentionTarget(maxAgeMs: number, now: number): NotifyTarget | null;
  onNewRow(listener: (row: InboxNotification) => void): () => void;
  open(target: NotifyTarget): void;
}

type Shown = { target: NotifyTarget; at: number } | null;

/** The backend's push preferences over the local ones, by their local names. */
export function mergePushPrefs(local: NotifyPrefs, remote: PushPrefs): NotifyPrefs {
  return {
    ...local,
    hand: remote.stuck,
    wins: remote.celebrations,
    chat: remote.chat,
    mentions: remote.mentions,
    sits: remote.headsUp,
    plans: remote.plans,
    rarederuza: remote.rarederuza,
    joined: remote.joined,
  };
}

/** The chat a snapshot shows, when its lines are loaded for the snapshot's room. */
const readyChat = (s: ViewSnapshot): string | null =>
  s.chat?.status === "ready" && s.room && s.chat.roomId === s.room.id ? s.room.id : null;

/**
 * The earlier view as far as chat lines go: a chat that just loaded, or
 * lines paged in above the ones known, are not new; only lines after the
 * newest known line are.
 */
function chatBase(
  previous: NotifyProjection,
  wasReady: string | null,
  next: NotifyProjection,
  nowReady: string | null,
) {
  if (wasReady === null || wasReady !== nowReady) return { ...previous, chatItems: next.chatItems };
  const newest = previous.chatItems.at(-1)?.id;
  const at = newest === undefined ? -1 : next.chatItems.findIndex((line) => line.id === newest);
  if (at < 0) return previous;
  return { ...previous, chatItems: [...previous.chatItems, ...next.chatItems.slice(0, at + 1)] };
}

/** The backend kinds of the local preference names that have one. */
export const PUSH_KIND = {
  hand: "stuck",
  wins: "celebrations",
  chat: "chat",
  mentions: "mentions",
  plans: "plans",
  rarederuza: "rarederuza",
  joined: "joined",
} as const;

/** Saves one preference on the backend: sitting down has its own call, the rest go by kind. */
export async function savePushPref(
  inbox: Pick<BackendFacade, "setHeadsUp" | "setPushPref">,
  key: keyof typeof PUSH_KIND | "sits",
  on: boolean,
): Promise<void> {
  if (key === "sits") await inbox.setHeadsUp(on);
  else await inbox.setPushPref(PUSH_KIND[key], on);
}

function projection(s: ViewSnapshot): NotifyProjection {
  const authors = s.chat?.authors ?? {};
  return {
    room: s.room ? { id: s.room.id, name: s.room.name } : null,
    me: s.me ? { userId: s.me.userId, name: s.me.name } : null,
    buddies: s.buddies ?? [],
    chatItems: s.chat?.items ?? [],
    authorNames: Object.fromEntries(Object.entries(authors).map(([id, a]) => [id, a.name])),
  };
}

export class NotifyDriver {
  private userId: string | null = null;
  private previous: NotifyProjection | null = null;
  private previousChat: string | null = null;
  private lastChatAt: Record<string, number> = {};
  private snapshotShown: Shown = null;
  private inboxShown: Shown = null;
  private shownToday: DayCount | null = null;
  /** Room id -> the request ids seen; absent until the room's first successful poll. */
  private seenRequests = new Map<string, string[]>();
  private ownRooms: { id: string; name: string }[] = [];
  private stopPoll: (() => void) | null = null;
  private generation = 0;

  constructor(private readonly deps: NotifyDriverDeps) {}

  start(): () => void {
    const stops = [
      this.deps.focus.start(),
      this.deps.focus.onChange((focused) => {
        if (focused) this.openLastShown();
      }),
      this.deps.onNewRow((row) => void this.onInboxRow(row)),
    ];
    return () => {
      for (const stop of stops) stop();
      this.setUser(null);
    };
  }

  /** A new signed-in user pulls their preferences; signing out forgets everything per user. */
  setUser(userId: string | null): void {
    if (userId === this.userId) return;
    this.userId = userId;
    this.generation++;
    this.stopPoll?.();
    this.stopPoll = null;
    this.seenRequests = new Map();
    this.previous = null;
    if (!userId) return;
    const generation = this.generation;
    // Failures (a backend without the call included) only mean the local choices stay.
    Promise.resolve()
      .then(() => this.deps.backend.getPushPrefs())
      .then(
        (remote) => {
          if (generation !== this.generation) return;
          this.deps.prefs.write(mergePushPrefs(this.deps.prefs.read(), remote));
          this.deps.quiet.write({ on: remote.quietOn, start: remote.quietStart, end: remote.quietEnd });
        },
        () => {},
      );
    this.stopPoll = this.deps.scheduler.register(() => this.pollJoinRequests(), JOIN_POLL_MS);
    void this.pollJoinRequests();
  }

  onSnapshot(snapshot: ViewSnapshot): void {
    const own = (snapshot.rooms ?? []).filter((r) => r.startedByMe).map((r) => ({ id: r.id, name: r.name }));
    const roomsChanged = own.map((r) => r.id).join() !== this.ownRooms.map((r) => r.id).join();
    this.ownRooms = own;
    const userChanged = (snapshot.me?.userId ?? null) !== this.userId;
    this.setUser(snapshot.me?.userId ?? null);
    // A room the user started that is new here gets its first (recording) poll now.
    if (roomsChanged && !userChanged && this.userId) void this.pollJoinRequests();
    const next = projection(snapshot);
    const chat = readyChat(snapshot);
    const base = this.previous && chatBase(this.previous, this.previousChat, next, chat);
    const events = notificationEvents(base, next);
    this.previous = next;
    this.previousChat = chat;
    for (const event of events) this.raise(event);
  }

  private raise(event: NotificationEvent): void {
    const now = this.deps.now();
    const decided = decideNotification(
      event,
      this.deps.prefs.read(),
      { focused: this.deps.focus.read(), chatVisible: this.deps.chatVisible() },
      { now, lastChatAt: this.lastChatAt },
    );
    if (!decided) return;
    if (event.kind === "chat") this.lastChatAt = { ...this.lastChatAt, [event.roomId]: now };
    void this.deps.show(decided.title, decided.body);
    this.snapshotShown = { target: { ...decided.target }, at: now };
  }

  async pollJoinRequests(): Promise<void> {
    const prefs = this.deps.prefs.read();
    if (!this.userId || !prefs.enabled || !prefs.requests) return;
    const generation = this.generation;
    await Promise.all(
      this.ownRooms.map(async (room) => {
        let requests;
        try {
          requests = await Promise.resolve().then(() => this.deps.backend.listJoinRequests(room.id));
        } catch {
          return;
        }
        if (generation !== this.generation) return;
        const listed = requests.flatMap((r) =>
          r.requestId ? [{ requestId: r.requestId, name: r.name?.trim() || "New quillmoor" }] : [],
        );
        const fresh = newRequests(this.seenRequests.get(room.id) ?? null, listed);
        this.seenRequests.set(room.id, [
          ...new Set([...(this.seenRequests.get(room.id) ?? []), ...listed.map((r) => r.requestId)]),
        ]);
        for (const request of fresh) {
          this.raise({
            kind: "requests",
            roomId: room.id,
            roomName: room.name,
            requestId: request.requestId,
            name: request.name,
          });
        }
      }),
    );
  }

  private async onInboxRow(row: InboxNotification): Promise<void> {
    const ctx = () => ({
      prefs: this.deps.prefs.read(),
      focused: this.deps.focus.read(),
      quiet: this.deps.quiet.read(),
      now: this.deps.now(),
      zone: this.deps.zone(),
      shownToday: this.shownToday,
    });
    if (holdBack(row, ctx()) !== null) return;
    let role = null;
    if (row.kind === "session_soon") {
      try {
        const plans = await Promise.resolve().then(() =>
          this.deps.backend.getUpcomingPlans({ scope: "all", days: SESSION_DAYS }),
        );
        role = sessionRole(row, plans);
      } catch {
        return;
      }
      if (!role) return;
      // The plans took a moment: decide again with the state of now.
      if (holdBack(row, ctx()) !== null) return;
    }
    const { now, zone } = ctx();
    const text = inboxNotificationText(row, role, now, zone);
    if (!text) return;
    this.shownToday = afterShowing(row, this.shownToday, now, zone);
    void this.deps.show(text.title, text.body);
    if (text.target) this.inboxShown = { target: { ...text.target }, at: now };
  }

  private openLastShown(): void {
    const now = this.deps.now();
    const take = (shown: Shown): NotifyTarget | null =>
      shown && now - shown.at < CLICK_WINDOW_MS ? shown.target : null;
    const fromSnapshot = take(this.snapshotShown);
    this.snapshotShown = null;
    const fromMention = this.deps.takeMentionTarget(CLICK_WINDOW_MS, now);
    const fromInbox = take(this.inboxShown);
    this.inboxShown = null;
    for (const target of [fromSnapshot, fromMention, fromInbox]) if (target) this.deps.open(target);
  }
}
