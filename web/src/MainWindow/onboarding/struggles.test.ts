import { describe, expect, it } from "vitest";
import { planGuide, planHeading, planStruggle, struggleCopy, STRUGGLE_KEYS } from "./struggles";

describe("struggle copy and the plan", () => {
  it("keeps each struggle's own words and shares the plan written for feeling alone", () => {
    const alone = struggleCopy("alone");
    expect(alone.points[0]).toBe("The people in your room are with you all day");
    for (const key of STRUGGLE_KEYS) {
      const copy = struggleCopy(key);
      expect(copy.empathy).toBe(alone.empathy);
      expect(copy.points).toEqual(alone.points);
      expect(copy.plan).toEqual(alone.plan);
      expect(copy.next).toBe("Let's do it");
    }
    expect(struggleCopy("peers")).toMatchObject({
      answer: "No one to bounce ideas off",
      planFor: "having no one to bounce ideas off",
    });
    expect(struggleCopy("start").pointsLocal).toEqual(alone.points);
    expect(struggleCopy("alone").pointsLocal).toBeUndefined();
  });

  it.each([
    ["Maya", "Maya's plan", "Here's a plan for celebrating your wins, Maya."],
    ["  Maya ", "Maya's plan", "Here's a plan for celebrating your wins, Maya."],
    ["   ", "Your plan", "Here's a plan for celebrating your wins."],
    [null, "Your plan", "Here's a plan for celebrating your wins."],
  ])("names the plan for %j", (name, heading, guide) => {
    expect(planHeading(name)).toBe(heading);
    expect(planGuide(struggleCopy("wins").planFor, name)).toBe(guide);
  });

  it("plans for the first struggle chosen, or feeling alone before any", () => {
    expect(planStruggle(["phone", "stuck"])).toBe("phone");
    expect(planStruggle([])).toBe("alone");
  });
});
