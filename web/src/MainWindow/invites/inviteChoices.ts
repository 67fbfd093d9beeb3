// Which invitation the room's invite menus offer, and which comes first (the
// primary one): coworking right away suits a room where people sit now, a
// planned time suits an empty one. Friend invites switched off leave only
// coworking now.

export type InviteMode = "now" | "plan";

export function inviteChoices(opts: { personInvitesOn: boolean; othersInRoom: boolean }): InviteMode[] {
  if (!opts.personInvitesOn) return ["now"];
  return opts.othersInRoom ? ["now", "plan"] : ["plan", "now"];
}
