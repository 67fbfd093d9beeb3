// Who the room invite card shows at the desks: the people the seat model
// counts as here, the user first; without anyone listed, just the user.

import type { ViewSnapshot } from "../../../shared/snapshot";

export interface InviteCardPeople {
  inviterName: string | null;
  inviterAvatar: number | null;
  here: number;
  people: (number | null)[];
}

export function invitePeopleOf(s: Pick<ViewSnapshot, "me" | "buddies">): InviteCardPeople {
  const mine = s.me?.avatarId ?? null;
  const me = s.buddies.filter((b) => b.isMe);
  const others = s.buddies.filter((b) => !b.isMe);
  const seated = [...me, ...others];
  if (seated.length === 0) return { inviterName: s.me?.name ?? null, inviterAvatar: mine, here: 1, people: [mine] };
  return {
    inviterName: s.me?.name ?? null,
    inviterAvatar: mine,
    here: seated.length,
    people: seated.map((b) => b.avatarId),
  };
}
