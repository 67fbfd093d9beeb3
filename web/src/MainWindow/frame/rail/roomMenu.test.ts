import { describe, expect, it, vi } from "vitest";
import { roomMenuEntries } from "./RoomMenu";

const labels = (entries: ReturnType<typeof roomMenuEntries>) =>
  entries.map((e) => (e.kind === "separator" ? "—" : e.kind === "heading" ? `# ${e.label}` : e.label));

describe("the room menu's entries", () => {
  const act = { invite: vi.fn(), mute: vi.fn(), leave: vi.fn() };
  it.each([
    [
      "someone at a desk",
      { friendInvites: true, others: 2 },
      false,
      ["Cowork now", "Plan a time", "Mute chat", "Leave room"],
    ],
    [
      "nobody else in",
      { friendInvites: true, others: 0 },
      false,
      ["Plan a time", "Cowork now", "Mute chat", "Leave room"],
    ],
    ["friend invites off", { friendInvites: false, others: 0 }, true, ["Cowork now", "Unmute chat", "Leave room"]],
  ])("orders its items with %s", (_name, invites, chatMuted, want) => {
    expect(labels(roomMenuEntries({ chatMuted }, invites, act))).toEqual(want);
  });

  it("asks for each choice with its mode, and offers no invites to a caller without them", () => {
    const entries = roomMenuEntries({ chatMuted: false }, { friendInvites: true, others: 1 }, act);
    for (const e of entries) if (e.kind !== "separator" && e.kind !== "heading") e.onSelect();
    expect(act.invite.mock.calls).toEqual([["now"], ["plan"]]);
    expect(act.mute).toHaveBeenCalledTimes(1);
    expect(act.leave).toHaveBeenCalledTimes(1);
    const bare = roomMenuEntries(
      { chatMuted: false },
      { friendInvites: true, others: 1 },
      { mute: vi.fn(), leave: vi.fn() },
    );
    expect(labels(bare)).toEqual(["Mute chat", "Leave room"]);
  });
});
