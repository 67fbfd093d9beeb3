import { describe, expect, it } from "vitest";
import { nextRequestId, pokeDecision } from "./quickActions";

describe("request ids", () => {
  it("read ov-{ms}-{n} with a growing counter", () => {
    const a = nextRequestId();
    const b = nextRequestId();
    expect(a).toMatch(/^ov-\d+-\d+$/);
    expect(Number(b.split("-")[2])).toBe(Number(a.split("-")[2]) + 1);
  });
});

describe("poke", () => {
  it.each([
    [undefined, 1000, true, "You poked Ana"],
    [1000, 1000, true, "You poked Ana"],
    [1000 + 41_200, 1000, false, "You can poke Ana again in 42s"],
    [1000 + 1, 1000, false, "You can poke Ana again in 1s"],
  ])("ready at %s, now %s", (readyAt, now, send, toast) => {
    expect(pokeDecision("Ana", readyAt, now)).toEqual({ send, toast });
  });
});
