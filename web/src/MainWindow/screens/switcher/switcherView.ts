// The quick switcher's rows, from what the frame knows at the moment it
// opens, and their order against what the user typed.

import { keysText } from "../../../shared/shortcuts/shortcutTable";
import type { AppCommand, Pose, SeatState } from "../../../shared/snapshot";
import type { MainRoute } from "../../frame/mainRoute";
import { chooserRows } from "../invite/chooserView";
import { SWITCHER_TEXTS as T } from "./switcherTexts";

export type SwitcherGroup = "Rooms" | "People" | "Actions";

export type SwitcherAction =
  | { kind: "switch_room"; roomId: string }
  | { kind: "person"; userId: string }
  | { kind: "seat" }
  | { kind: "hand" }
  | { kind: "focus" }
  | { kind: "status" }
  | { kind: "command"; command: AppCommand }
  | { kind: "invite"; mode: "now" | "plan" }
  | { kind: "dialog"; mode: "code" }
  | { kind: "place"; route: MainRoute };

export interface SwitcherItem {
  id: string;
  group: SwitcherGroup;
  label: string;
  /** A key text ("Ctrl+Shift+S") or "Here". */
  hint?: string;
  stuck?: boolean;
  action: SwitcherAction;
}

export interface SwitcherContext {
  mySeat: SeatState;
  myPose: Pose | null;
  focusing: boolean;
  focusFeature: boolean;
  inRoom: boolean;
  rooms: readonly { id: string; name: string }[];
  currentRoomId: string | null;
  friendInvites: boolean;
  /** The other people at desks. */
  people: readonly { userId: string; name: string; stuck: boolean }[];
}

const action = (id: string, label: string, act: SwitcherAction, hint?: string): SwitcherItem => ({
  id,
  group: "Actions",
  label,
  action: act,
  ...(hint ? { hint } : {}),
});

export function switcherItems(c: SwitcherContext): SwitcherItem[] {
  const items: SwitcherItem[] = c.rooms.map((room) => ({
    id: `room:${room.id}`,
    group: "Rooms",
    label: room.name,
    ...(room.id === c.currentRoomId ? { hint: T.here } : {}),
    action: { kind: "switch_room", roomId: room.id },
  }));
  if (c.inRoom) {
    for (const person of c.people)
      items.push({
        id: `person:${person.userId}`,
        group: "People",
        label: person.name,
        stuck: person.stuck,
        action: { kind: "person", userId: person.userId },
      });
    const out = c.mySeat === "out";
    items.push(action(out ? "sit" : "stand", out ? T.sit : T.stand, { kind: "seat" }, keysText("seat")));
    if (!out) {
      const down = c.myPose === "need_hand";
      items.push(action("hand", down ? T.handDown : T.handUp, { kind: "hand" }, keysText("hand")));
    }
    if (c.mySeat === "away")
      items.push(action("back", T.back, { kind: "command", command: { type: "set_away", away: false } }));
    items.push(action("status", T.status, { kind: "status" }));
    if (c.focusFeature)
      items.push(action("focus", c.focusing ? T.focusEnd : T.focusStart, { kind: "focus" }, keysText("focus")));
    // In the invite chooser's order; the first answers Ctrl+I.
    chooserRows(c.friendInvites, c.people.length).forEach((row, index) => {
      const hint = index === 0 ? keysText("invite") : undefined;
      items.push(
        row === "room"
          ? action("invite-now", T.inviteNow, { kind: "invite", mode: "now" }, hint)
          : action("invite-plan", T.invitePlan, { kind: "invite", mode: "plan" }, hint),
      );
    });
  }
  const place = (route: MainRoute): SwitcherAction => ({ kind: "place", route });
  items.push(
    action("add", T.add, { kind: "dialog", mode: "code" }),
    action("home", T.home, place({ tab: "home" }), keysText("home")),
    action("people", T.people, place({ tab: "people" })),
    action("explore", T.explore, place({ tab: "explore" }), keysText("explore")),
    action("ideas", T.ideas, place({ tab: "explore", sub: "ideas" }), keysText("ideas")),
    action("history", T.history, place({ tab: "home", sub: "history" }), keysText("history")),
    action("settings", T.settings, place({ tab: "settings" }), keysText("settings")),
    action("feedback", T.feedback, place({ tab: "feedback" })),
  );
  return items;
}

const WORD_BREAK = /[\s\-_/]+/;

/** 0 starts with it, 1 a word starts with it, 2 contains it, 3 its letters in order; null no match. */
export function labelRank(label: string, query: string): number | null {
  const text = label.toLowerCase();
  if (text.startsWith(query)) return 0;
  if (text.split(WORD_BREAK).some((word) => word.startsWith(query))) return 1;
  if (text.includes(query)) return 2;
  const letters = query.replace(/\s+/g, "");
  let from = 0;
  for (const letter of letters) {
    const at = text.indexOf(letter, from);
    if (at < 0) return null;
    from = at + 1;
  }
  return 3;
}

/** Matching items by rank, ties in their first order; a blank query keeps them all. */
export function rankItems(items: readonly SwitcherItem[], query: string): SwitcherItem[] {
  const q = query.trim().toLowerCase();
  if (q === "") return [...items];
  return items
    .map((item, index) => ({ item, index, rank: labelRank(item.label, q) }))
    .filter((r): r is { item: SwitcherItem; index: number; rank: number } => r.rank !== null)
    .sort((a, b) => a.rank - b.rank || a.index - b.index)
    .map((r) => r.item);
}
