import { describe, expect, it, vi } from "vitest";
import { roomMenuEntries } from "./RoomMenu";

const labels = (entries: ReturnType<typeof roomMenuEntries>) =>
  entries.map((e) => (e.kind === "separator" ? "—" : e.kind === "heading" ? `# ${e.label}` : e.label));

describe("the room menu", () => {
  const act = { invite: vi.fn(), mute: vi.fn(), leave: vi.fn() };
  it.each([
    [
      "someone at a desk",
      { anyonePresent: true, friendInvites: true },
      false,
      ["Cowork now", "Plan a time", "—", "Mute chat", "Leave room"],
    ],
    [
      "nobody else in",
      { anyonePresent: false, friendInvites: true },
      false,
      ["Plan a time", "Cowork now", "—", "Mute chat", "Leave room"],
    ],
    [
      "friend invites off",
      { anyonePresent: false, friendInvites: false },
      true,
      ["Cowork now", "—", "Unmute chat", "Leave room"],
    ],
  ])("orders its items with %s", (_name, invites, chatMuted, want) => {
    expect(labels(roomMenuEntries({ id: "r", name: "Night Owls", chatMuted }, invites, act))).toEqual(want);
  });

  it("asks for each choice with its mode", () => {
    const entries = roomMenuEntries(
      { id: "r", name: "N", chatMuted: false },
      { anyonePresent: true, friendInvites: true },
      act,
    );
    for (const e of entries) if (e.kind !== "separator" && e.kind !== "heading") e.onSelect();
    expect(act.invite.mock.calls).toEqual([["now"], ["plan"]]);
    expect(act.mute).toHaveBeenCalledTimes(1);
    expect(act.leave).toHaveBeenCalledTimes(1);
  });
});
