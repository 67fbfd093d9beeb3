// Who the room scene draws and where: at most ten people at the stage's
// desks, the user first, or the user's empty desk marked; their depth order
// among the decor with the layers drawn over them; the word and pose each
// person shows; and the light of running focus sessions.

import type { Buddy, FocusSession, Pose } from "../../../shared/snapshot";
import { focusLabel } from "../../../shared/statusWords";
import { depthOrder, type DrawingEntry } from "../../decor/scene";
import { MOST_DESKS } from "../../stage/deskLayout";
import { deskSlots, type DeskSlot, type StageGeometry } from "../../stage/stageGeometry";
import { SCENE_TEXTS } from "./sceneTexts";

export interface SeatedPerson {
  buddy: Buddy;
  slot: DeskSlot;
}

export interface SceneCast {
  people: SeatedPerson[];
  /** The user's own desk when the user is not in the room. */
  marker: DeskSlot | null;
}

/** The user first when present, then the others in snapshot order, ten at most; the user's desk marked when absent. */
export function sceneCast(buddies: readonly Buddy[], stage: StageGeometry): SceneCast {
  const me = buddies.find((b) => b.isMe) ?? null;
  const others = buddies.filter((b) => !b.isMe).slice(0, MOST_DESKS - 1);
  // Slot 0 is the user's own whether or not they sit in it.
  const slots = deskSlots(others.length + 1, stage);
  const people = others.map((buddy, i) => ({ buddy, slot: slots[i + 1]! }));
  if (me === null) return { people, marker: slots[0] ?? null };
  return { people: [{ buddy: me, slot: slots[0]! }, ...people], marker: null };
}

export const feetOf = (slot: DeskSlot) => slot.sprite.y + slot.sprite.height;

/** The depth order of people among the placed decor; decor entries come keyed by the caller. */
export function sceneDepth(people: readonly SeatedPerson[], decor: readonly DrawingEntry[]): Map<string, number> {
  return depthOrder([
    ...decor,
    ...people.map<DrawingEntry>(({ buddy, slot }) => ({ key: buddy.userId, kind: "person", feetY: feetOf(slot) })),
  ]);
}

/** The layers drawn over each thing of a depth order of `items` things with `people` people in it. */
export function sceneLayers(items: number, people: number) {
  const joinBase = 200 + items + 2 * people + 2;
  return {
    plate: (z: number) => z + 200,
    cue: (z: number) => z + 200,
    status: (z: number, rank: number) => z + 200 + 2 * rank,
    speech: (z: number) => z + 201,
    /** Above every bubble. */
    join: (z: number) => joinBase + z,
    /** Above the join buttons too. */
    reaction: Math.max(400, joinBase + items + 1),
  };
}

/** A session still running at `now`; an open-ended one always is. */
export function focusRunning(session: FocusSession | null | undefined, now: number): boolean {
  if (!session) return false;
  if (session.until === null) return true;
  const until = Date.parse(session.until);
  return Number.isFinite(until) && until > now;
}

export function minutesLeft(session: FocusSession, now: number): number | null {
  if (session.until === null) return null;
  return (Date.parse(session.until) - now) / 60_000;
}

/** The word for a person's state: the figure's description and the plate's title. */
export function statusWord(
  buddy: Pick<Buddy, "status">,
  session: FocusSession | null | undefined,
  now: number,
): string {
  if (buddy.status === "needs_hand") return SCENE_TEXTS.stuck;
  if (buddy.status === "celebrating") return SCENE_TEXTS.celebrating;
  if (buddy.status === "away") return SCENE_TEXTS.away;
  if (session && focusRunning(session, now)) return focusLabel(minutesLeft(session, now));
  return SCENE_TEXTS.working;
}

export function poseOf(buddy: Pick<Buddy, "status">): Pose {
  return buddy.status === "needs_hand" ? "need_hand" : buddy.status === "celebrating" ? "celebrating" : "working";
}

export interface BeamBox {
  userId: string;
  x: number;
  y: number;
  width: number;
  height: number;
}

// The lamp picture's proportions: its beam spans 92 % of its width and the
// feet meet it 89.1 % of the way down.
const BEAM_SPAN = 0.92;
const LAMP_ASPECT = 716 / 512;
const FEET_AT = 0.891;

/** A beam over everyone present whose focus runs. */
export function focusBeams(
  people: readonly SeatedPerson[],
  focusing: Readonly<Record<string, FocusSession>>,
  now: number,
): BeamBox[] {
  return people.flatMap(({ buddy, slot }) => {
    if (buddy.status === "away" || !focusRunning(focusing[buddy.userId], now)) return [];
    const width = (1.2 * slot.sprite.width) / BEAM_SPAN;
    const height = width * LAMP_ASPECT;
    const centre = slot.sprite.x + slot.sprite.width / 2;
    return [{ userId: buddy.userId, x: centre - width / 2, y: feetOf(slot) - FEET_AT * height, width, height }];
  });
}

/** The dim layer's and the lamps' opacity: dim only while the user's own focus runs with a beam shown. */
export function lightOpacity(beams: number, ownFocus: boolean): { dim: number; lamp: number } {
  if (beams === 0) return { dim: 0, lamp: 0 };
  return { dim: ownFocus ? 0.5 : 0, lamp: ownFocus ? 0.85 : 0.6 };
}

/** Whether a double-click pokes: play allowed, no focus session at all, and the person's poke cool-down over. */
export function doubleClickPokes(
  userId: string,
  input: {
    canPlay: boolean;
    focusing: Readonly<Record<string, FocusSession>>;
    pokeReady: Readonly<Record<string, number>>;
    now: number;
  },
): boolean {
  if (!input.canPlay || Object.hasOwn(input.focusing, userId)) return false;
  const ready = input.pokeReady[userId];
  return ready === undefined || ready <= input.now;
}
