// What the room scene draws for each person at one moment: the figure's
// label and word, which bubble floats over them and what it says, whether
// they can be joined, and the layout items the bubble layout works from.

import { nameTag } from "../../../shared/nameTags";
import type { Buddy, FocusSession } from "../../../shared/snapshot";
import type { TodayList } from "../../../shared/today/todayItems";
import { bubbleContent, type SceneBubbleContent } from "./bubbleContent";
import type { LayoutPerson } from "./bubbleLayout";
import type { ChatBubble } from "./chatBubbles";
import { focusRunning, statusWord, type SeatedPerson } from "./scenePeople";
import { SCENE_TEXTS } from "./sceneTexts";

export interface ScenePersonView {
  id: string;
  buddy: Buddy;
  isMe: boolean;
  /** "You" or the person's name. */
  name: string;
  word: string;
  focusRuns: boolean;
  joinable: boolean;
  speech: ChatBubble | null;
  content: SceneBubbleContent;
  /** The user's own bubble opens the status editor. */
  ownEditable: boolean;
  /** The status bubble answers a click: the user's own editable one, or another's stuck or celebrating one. */
  clickable: boolean;
  time: string | null;
  profession: string | null;
}

export interface SceneViewInput {
  people: readonly SeatedPerson[];
  focusing: Readonly<Record<string, FocusSession>>;
  /** The user's list under "me", others under their id. */
  listOf: (buddy: Buddy) => TodayList | undefined;
  speech: Readonly<Record<string, ChatBubble>>;
  canJoin: boolean;
  /** The user's status can be edited (seated) and no focus of theirs runs. */
  canEditOwn: boolean;
  now: number;
}

export function scenePersonViews(input: SceneViewInput): ScenePersonView[] {
  const { focusing, now } = input;
  return input.people.map(({ buddy }) => {
    const session = focusing[buddy.userId];
    const focusRuns = buddy.status !== "away" && focusRunning(session, now);
    const ownEditable = buddy.isMe && input.canEditOwn;
    const content = bubbleContent({
      buddy,
      list: input.listOf(buddy),
      focus: session,
      now,
      ownEditable: ownEditable && !focusRuns,
    });
    const speech = input.speech[buddy.userId];
    const name = buddy.isMe ? SCENE_TEXTS.you : buddy.name;
    const tag = nameTag({ name, timeZone: buddy.timeZone, profession: buddy.profession, now }, 150);
    return {
      id: buddy.userId,
      buddy,
      isMe: buddy.isMe,
      name,
      word: statusWord(buddy, session, now),
      focusRuns,
      joinable: !buddy.isMe && focusRuns && input.canJoin,
      speech: speech && speech.at + speech.ms > now ? speech : null,
      content,
      ownEditable,
      clickable: ownEditable || (!buddy.isMe && (buddy.status === "needs_hand" || buddy.status === "celebrating")),
      time: tag.time,
      profession: tag.profession,
    };
  });
}

export function layoutPeople(views: readonly ScenePersonView[], people: readonly SeatedPerson[]): LayoutPerson[] {
  return views.map((v, i) => ({
    id: v.id,
    slot: people[i]!.slot,
    kind: v.speech ? "chat" : "status",
    name: v.name,
    time: v.time,
    profession: v.profession,
    joinable: v.joinable,
    urgent: v.content.tone === "stuck",
  }));
}

/** Oldest news first: each person's place in that order is their status bubble's rank. */
export function recencyRanks(
  times: Readonly<Record<string, number>>,
  order: readonly string[],
): Record<string, number> {
  const ranked = [...order].sort((a, b) => (times[a] ?? -1) - (times[b] ?? -1) || order.indexOf(a) - order.indexOf(b));
  return Object.fromEntries(ranked.map((id, rank) => [id, rank]));
}
