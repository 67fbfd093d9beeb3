import { describe, expect, it } from "vitest";
import { feedbackProblem, lengthBucket } from "./feedbackRules";

describe("feedback checks", () => {
  it.each([
    ["1001 characters", "x".repeat(1001), "Keep it under 1000 characters."],
    ["1000 characters", "x".repeat(1000), null],
    ["only spaces", "    ", "Write something first."],
    ["nothing", "", "Write something first."],
    ["a line", " It froze ", null],
  ])("%s", (_name, message, problem) => {
    expect(feedbackProblem(message)).toBe(problem);
  });

  it.each([
    [0, "short"],
    [99, "short"],
    [100, "medium"],
    [499, "medium"],
    [500, "long"],
    [1000, "long"],
  ] as const)("a %i-character message is bucketed %s", (length, bucket) => {
    expect(lengthBucket(length)).toBe(bucket);
  });
});
