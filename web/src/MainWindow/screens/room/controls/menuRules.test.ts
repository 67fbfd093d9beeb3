import { describe, expect, it } from "vitest";
import { BackendError } from "../../../../shared/backendErrors";
import { inviteChoices } from "../../../invites/inviteChoices";
import { makeRoomInvite } from "../../../../testing/factories";
import { withKeys, shortcut } from "../../../../shared/shortcuts/shortcutTable";
import { invitationErrorText, invitationRowTexts } from "./invitationRules";
import { roomActionEntries } from "./roomActions";

describe("invite choices", () => {
  it.each([
    { on: false, others: true, choices: ["now"] },
    { on: false, others: false, choices: ["now"] },
    { on: true, others: true, choices: ["now", "plan"] },
    { on: true, others: false, choices: ["plan", "now"] },
  ])("person invites $on, others $others", ({ on, others, choices }) => {
    expect(inviteChoices({ personInvitesOn: on, othersInRoom: others })).toEqual(choices);
  });
});

describe("room actions menu", () => {
  const base = { seated: false, invites: ["now"] as const, starter: false, pendingRequests: 0, chatMuted: false };
  const shape = (input: Parameters<typeof roomActionEntries>[0]) =>
    roomActionEntries(input).map((e) => (e.note ? `${e.label} [${e.note}]` : e.label) + (e.separatorAfter ? " —" : ""));

  it.each([
    {
      name: "a seated starter with requests",
      input: { ...base, seated: true, invites: ["plan", "now"] as const, starter: true, pendingRequests: 2 },
      labels: [
        "Stand up · leave your desk —",
        "Plan a time",
        "Cowork now",
        "Post a time",
        "Room settings [2 want to join]",
        "Mute chat",
      ],
    },
    {
      name: "a member out of a desk with a muted chat",
      input: { ...base, chatMuted: true },
      labels: ["Cowork now", "Post a time", "Room settings", "Unmute chat"],
    },
    {
      name: "requests are a starter's only",
      input: { ...base, pendingRequests: 3 },
      labels: ["Cowork now", "Post a time", "Room settings", "Mute chat"],
    },
    {
      name: "a page that can switch its layout offers it after posting a time",
      input: { ...base, layoutSwitch: true },
      labels: ["Cowork now", "Post a time", "Switch layout", "Room settings", "Mute chat"],
    },
  ])("$name", ({ input, labels }) => {
    expect(shape(input)).toEqual(labels);
  });

  it("settings open at requests only with requests; mute sends the opposite", () => {
    const withRequests = roomActionEntries({ ...base, starter: true, pendingRequests: 1 });
    expect(withRequests.find((e) => e.action.id === "settings")?.action).toEqual({ id: "settings", tab: "requests" });
    expect(roomActionEntries(base).find((e) => e.action.id === "settings")?.action).toEqual({
      id: "settings",
      tab: "room",
    });
    expect(roomActionEntries({ ...base, chatMuted: true }).at(-1)?.action).toEqual({ id: "mute", muted: false });
  });
});

describe("shortcut table", () => {
  it("names Ctrl in hints and tooltips", () => {
    expect(withKeys("Invite someone", "invite")).toBe("Invite someone (Ctrl+I)");
    expect(withKeys("Mark me stuck", "hand")).toBe("Mark me stuck (Ctrl+Shift+H)");
    expect(() => shortcut("nope" as never)).toThrow("unknown shortcut nope");
  });
});

describe("invitations card", () => {
  const invite = makeRoomInvite;
  it.each([
    {
      name: "nobody here, one member",
      patch: {},
      by: " · Sam invited you",
      title: "Sam invited you to Night Owls · 1 person",
    },
    {
      name: "people here now",
      patch: { hereCount: 2, memberCount: 4 },
      by: " · Sam invited you",
      title: "Sam invited you to Night Owls · 2 here now",
    },
    {
      name: "an unknown inviter",
      patch: { inviterName: null, memberCount: 3 },
      by: " · A quillmoor invited you",
      title: "A quillmoor invited you to Night Owls · 3 people",
    },
  ])("$name", ({ patch, by, title }) => {
    expect(invitationRowTexts(invite(patch))).toEqual({ room: "Night Owls", by, title });
  });
  it.each([
    { error: new BackendError("invite_expired", "x"), text: "That invite is no longer open." },
    { error: new BackendError("rate_limited", "x"), text: "You've sent a lot of invites today. Try again tomorrow." },
    { error: new BackendError("crew_limit", "x"), text: "You're in 20 rooms. Leave one to join this one." },
    { error: new Error("The network is down."), text: "The network is down." },
    { error: "odd", text: "Something went wrong. Try again." },
  ])("error → $text", ({ error, text }) => {
    expect(invitationErrorText(error)).toBe(text);
  });
});
