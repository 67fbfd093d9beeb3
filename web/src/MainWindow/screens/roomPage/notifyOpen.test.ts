import { describe, expect, it, vi } from "vitest";
import type { NotifyOpenDetail } from "../../../shared/pageEvents";
import { LINE_RETRIES, notifyIsHere, openNotification, type NotifyOpenDeps } from "./notifyOpen";

function deps(over: Partial<NotifyOpenDeps> = {}) {
  const calls: string[] = [];
  const queue: (() => void)[] = [];
  const made: NotifyOpenDeps = {
    send: (c) => calls.push(`send ${JSON.stringify(c)}`),
    selectPerson: (id) => calls.push(`select ${id}`),
    openStuck: (id) => calls.push(`stuck ${id}`),
    openStatus: (id) => calls.push(`status ${id}`),
    openChat: () => calls.push("chat"),
    threadOwner: (id) => (id === "t-known" ? "leo" : null),
    showLine: () => false,
    later: (run) => void queue.push(run),
    ...over,
  };
  const drain = () => {
    while (queue.length > 0) queue.shift()!();
  };
  return { deps: made, calls, drain };
}

describe("notification clicks", () => {
  it.each<[string, NotifyOpenDetail, string[]]>([
    ["a raised hand opens their stuck chat", { kind: "hand", userId: "leo" }, ["select leo", "stuck leo"]],
    ["a win selects the person", { kind: "wins", userId: "bo" }, ["select bo"]],
    ["chat opens the chat tab", { kind: "chat" }, ["chat"]],
    [
      "a mention in a known stuck chat opens it",
      { kind: "mention", messageId: "m1", threadId: "t-known", authorId: "bo" },
      ['send {"type":"mention_read","messageId":"m1"}', "stuck leo"],
    ],
    [
      "a mention in an unknown thread opens the author's conversation",
      { kind: "mention", messageId: "m1", threadId: "t-new", authorId: "bo" },
      ['send {"type":"mention_read","messageId":"m1"}', "status bo"],
    ],
    ["a hand without a person does nothing", { kind: "hand" }, []],
  ])("%s", (_name, detail, expected) => {
    const { deps: d, calls, drain } = deps();
    openNotification(detail, d);
    drain();
    expect(calls).toEqual(expected);
  });

  it("scrolls a mentioned chat line into view, trying 20 times at most", () => {
    const showLine = vi.fn(() => false);
    const { deps: d, calls, drain } = deps({ showLine });
    openNotification({ kind: "mention", messageId: "m1" }, d);
    drain();
    expect(calls).toEqual(['send {"type":"mention_read","messageId":"m1"}', "chat"]);
    expect(showLine).toHaveBeenCalledTimes(LINE_RETRIES);

    let tries = 0;
    const appears = vi.fn(() => ++tries === 3);
    const second = deps({ showLine: appears });
    openNotification({ kind: "mention", messageId: "m2" }, second.deps);
    second.drain();
    expect(appears).toHaveBeenCalledTimes(3);
  });

  it.each<[NotifyOpenDetail, string | null, boolean]>([
    [{ kind: "chat" }, "r1", true],
    [{ kind: "chat", roomId: "r1" }, "r1", true],
    [{ kind: "chat", roomId: "r2" }, "r1", false],
    [{ kind: "chat", roomId: null }, null, true],
  ])("%j is for room %j: %s", (detail, roomId, here) => {
    expect(notifyIsHere(detail, roomId)).toBe(here);
  });
});
