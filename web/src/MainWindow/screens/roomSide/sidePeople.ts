// Who the side column shows and with which list: the user first, then the
// others in the room's order, each paired with their today list.

import type { Look } from "../../../shared/snapshot";
import type { TodayList } from "../../../shared/today/todayItems";

export interface SidePerson {
  userId: string;
  /** "You" for the user, as the caller passes it. */
  name: string;
  profession: string | null;
  isMe: boolean;
  avatarId: number | null;
  look: Look | null;
}

export interface PersonWithList {
  person: SidePerson;
  list: TodayList;
}

export function peopleWithLists(
  people: readonly SidePerson[],
  lists: { mine(): TodayList; of(userId: string): TodayList | undefined },
): PersonWithList[] {
  const out: PersonWithList[] = [];
  const me = people.find((p) => p.isMe);
  if (me) out.push({ person: me, list: lists.mine() });
  for (const person of people) {
    if (person.isMe) continue;
    const list = lists.of(person.userId);
    if (list) out.push({ person, list });
  }
  return out;
}
