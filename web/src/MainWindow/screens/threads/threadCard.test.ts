import { describe, expect, it } from "vitest";
import type { Buddy } from "../../../shared/snapshot";
import type { ThreadMessage } from "../../../shared/threads/threadsApi";
import { EMPTY_REPLIES, pendingFor, presenceLine, readMarkKey, REPLY_PAGE, withFailure, withPage } from "./threadCard";
import { toggleHelper } from "./HelperPicker";
import { stuckFoot } from "./StuckChat";

const reply = (i: number, minute = i): ThreadMessage => ({
  id: `r${String(i).padStart(3, "0")}`,
  authorId: "ben",
  kind: "chat",
  systemEvent: null,
  body: `reply ${i}`,
  createdAt: new Date(Date.UTC(2026, 11, 27, 9, minute)).toISOString(),
});
const page = (from: number, count: number) => Array.from({ length: count }, (_, i) => reply(from + i));

describe("reply pages", () => {
  it.each([
    [REPLY_PAGE, true],
    [REPLY_PAGE - 1, false],
    [0, false],
  ])("a newest page of %i offers earlier replies: %s", (count, more) => {
    const list = withPage(EMPTY_REPLIES, "p1", page(0, count));
    expect(list).toMatchObject({ ownerKey: "p1", loaded: true, more });
    expect(list.lines).toHaveLength(count);
  });

  it("merges an earlier page by id, in time order, and drops another post's lines", () => {
    const newest = withPage(EMPTY_REPLIES, "p1", [reply(5), reply(6)]);
    const merged = withPage(newest, "p1", [reply(3), reply(5), reply(4)]);
    expect(merged.lines.map((l) => l.id)).toEqual(["r003", "r004", "r005", "r006"]);
    expect(withPage(merged, "p2", [reply(9)]).lines.map((l) => l.id)).toEqual(["r009"]);
  });

  it("keeps the lines on a failed load, counts it as loaded and offers no more", () => {
    const full = withPage(EMPTY_REPLIES, "p1", page(0, REPLY_PAGE));
    const failed = withFailure(full, "p1");
    expect(failed).toMatchObject({ loaded: true, more: false });
    expect(failed.lines).toHaveLength(REPLY_PAGE);
    expect(withFailure(full, "p2").lines).toEqual([]);
  });

  it("keys the read mark by the post and its newest reply", () => {
    expect(readMarkKey("p1", [reply(1), reply(2)])).toBe(`p1\n${reply(2).createdAt}`);
    expect(readMarkKey("p1", [])).toBeNull();
    expect(readMarkKey(null, [reply(1)])).toBeNull();
  });
});

describe("the pending send", () => {
  let next = 0;
  const newId = () => `id${++next}`;

  it.each([
    ["a first send", null, "hi", "new"],
    ["a retry of the same text", { body: "hi", clientId: "keep" }, "hi", "keep"],
    ["a changed text", { body: "hi", clientId: "keep" }, "hi there", "new"],
  ] as const)("%s", (_name, pending, body, expected) => {
    const sent = pendingFor(pending, body, newId);
    expect(sent.body).toBe(body);
    if (expected === "keep") expect(sent.clientId).toBe("keep");
    else expect(sent.clientId).toMatch(/^id\d+$/);
  });
});

describe("card rules", () => {
  it.each([
    [{ kind: "none" }, "b", { kind: "people", ids: ["b"] }],
    [{ kind: "people", ids: ["b"] }, "c", { kind: "people", ids: ["b", "c"] }],
    [{ kind: "people", ids: ["b"] }, "b", { kind: "none" }],
    [{ kind: "people", ids: ["b", "c"] }, "myself", { kind: "myself" }],
    [{ kind: "myself" }, "b", { kind: "people", ids: ["b"] }],
    [{ kind: "myself" }, "myself", { kind: "none" }],
  ] as const)("helpers %j picking %s give %j", (choice, pick, expected) => {
    expect(toggleHelper(choice as never, pick)).toEqual(expected);
  });

  it.each([
    [{ readOnly: true, closed: true, seated: true }, "readonly"],
    [{ readOnly: false, closed: true, seated: true }, "closed"],
    [{ readOnly: false, closed: false, seated: true }, "composer"],
    [{ readOnly: false, closed: false, seated: false }, "sit"],
  ])("stuck foot of %j is %s", (input, foot) => expect(stuckFoot(input)).toBe(foot));

  it("names who else is here", () => {
    const b = (userId: string, name: string, status: Buddy["status"], isMe = false) =>
      ({ userId, name, status, isMe }) as Buddy;
    expect(presenceLine([b("me", "Me", "working", true)])).toBeNull();
    expect(presenceLine([b("me", "Me", "working", true), b("a", "Ana", "working")])).toBe("Ana is here");
    expect(
      presenceLine([
        b("a", "Ana", "working"),
        b("b", "Ben", "away"),
        b("c", "Cy", "needs_hand"),
        b("d", "Dee", "celebrating"),
      ]),
    ).toBe("Ana, Cy and Dee are here");
  });
});
