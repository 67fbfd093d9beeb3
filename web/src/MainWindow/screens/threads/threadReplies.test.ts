import { describe, expect, it } from "vitest";
import type { Buddy } from "../../../shared/snapshot";
import type { ThreadMessage } from "../../../shared/threads/threadsApi";
import { replyRows } from "./threadReplies";

const at = (m: number) => new Date(2026, 11, 27, 9, m).toISOString();
const msg = (id: string, authorId: string | null, m: number, extra: Partial<ThreadMessage> = {}): ThreadMessage => ({
  id,
  authorId,
  kind: "chat",
  systemEvent: null,
  body: id,
  createdAt: at(m),
  ...extra,
});
const buddies = [{ userId: "ana", name: "Ana", avatarId: 2, look: null, timeZone: null }] as unknown as Buddy[];
const rows = (lines: ThreadMessage[], hidden: string[] = []) =>
  replyRows({
    lines,
    meId: "me",
    ownerId: "ana",
    tint: "stuck",
    hidden: new Set(hidden),
    buddies,
    people: [],
  });

describe("reply rows", () => {
  it("draws only the solved note of the system lines, by name or as the user's own", () => {
    const drawn = rows([
      msg("s1", "ana", 1, { kind: "system", systemEvent: "need_hand" }),
      msg("s2", "ana", 2, { kind: "system", systemEvent: "congrats" }),
      msg("s3", "ana", 3, { kind: "system", systemEvent: "thread_solved" }),
      msg("s4", "me", 4, { kind: "system", systemEvent: "thread_solved" }),
    ]);
    expect(drawn.filter((r) => r.kind === "solved").map((r) => (r.kind === "solved" ? r.text : ""))).toEqual([
      "Ana marked this solved 🎉",
      "You marked this solved 🎉",
    ]);
    expect(drawn.some((r) => r.kind === "message")).toBe(false);
  });

  it("leaves hidden people's lines out, but not the solved note", () => {
    const drawn = rows(
      [msg("a1", "ana", 1), msg("x1", "zed", 2), msg("s1", "zed", 3, { kind: "system", systemEvent: "thread_solved" })],
      ["zed"],
    );
    expect(drawn.filter((r) => r.kind !== "day").map((r) => r.key)).toEqual(["a1", "s1"]);
  });

  it("tints the owner's lines, names others and falls back for strangers", () => {
    const drawn = rows([msg("a1", "ana", 1), msg("a2", "ana", 2), msg("m1", "me", 3), msg("z1", "zed", 4)]);
    const messages = drawn.flatMap((r) => (r.kind === "message" ? [r] : []));
    expect(messages.map((r) => [r.id, r.name, r.showName, r.showHead, r.time !== null, r.menu])).toEqual([
      ["a1", "Ana", true, false, false, true],
      ["a2", "Ana", false, true, true, true],
      ["m1", "You", false, false, true, false],
      ["z1", "Quillmoor", true, true, true, true],
    ]);
    expect(messages[0]!.className).toContain("is-owner is-stuck");
    expect(messages[2]!.className).not.toContain("is-owner");
    expect(messages.map((r) => r.gapBefore)).toEqual([0, 4, 12, 12]);
  });
});
