// The order of the two ways to bring someone into the room: straight away,
// or at a planned time. With nobody else here, planning comes first. The
// first choice is the primary one.

export type InviteMode = "now" | "plan";

export function inviteChoices(opts: { personInvitesOn: boolean; othersInRoom: boolean }): InviteMode[] {
  if (!opts.personInvitesOn) return ["now"];
  return opts.othersInRoom ? ["now", "plan"] : ["plan", "now"];
}
