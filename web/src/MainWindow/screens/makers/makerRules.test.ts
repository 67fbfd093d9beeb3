import { describe, expect, it } from "vitest";
import { readJob, type GenJob } from "../../makers/genJobs";
import {
  EMPTY_MAKER,
  allRedrawsUsedText,
  drawingStepIndex,
  elapsedText,
  failureTexts,
  jobPhase,
  makerReducer,
  nextTickMs,
  partLabel,
  redrawButtonText,
  redrawHint,
  redrawKey,
  redrawShortText,
  refusalTexts,
  screenFor,
  withName,
} from "./makerRules";

const job = (fields: Record<string, unknown> = {}): GenJob =>
  readJob({
    id: "j1",
    kind: "pet",
    status: "drawing",
    step: "draw",
    input: { source: "photo" },
    created_at: "2026-12-27T10:00:00Z",
    updated_at: "u1",
    redraws: 0,
    ...fields,
  })!;

describe("job phases", () => {
  it.each([
    ["checking", "check", 0, false, "drawing"],
    ["drawing", "draw", 59_999, false, "drawing"],
    ["drawing", "draw", 60_000, false, "slow"],
    ["drawing", "draw", 120_000, true, "drawing"],
    ["preview", "preview", 0, false, "preview"],
    ["finishing", "poses", 0, false, "settling"],
    ["ready", "done", 0, false, "ready"],
    ["refused", "check", 0, false, "refused"],
    ["failed", "poses", 0, false, "failed_kept"],
    ["failed", "finish", 0, false, "failed_kept"],
    ["failed", "draw", 0, false, "failed"],
    ["cancelled", "draw", 0, false, "ended"],
    ["expired", "preview", 0, false, "ended"],
  ] as const)("%s in step %s after %i ms (kept going: %s) is %s", (status, step, elapsed, keptGoing, phase) => {
    expect(jobPhase(job({ status, step }), elapsed, keptGoing)).toBe(phase);
  });

  it("shows the local step with no job, and picking again after the job ended", () => {
    expect(jobPhase(null, 0)).toBe("none");
    expect(screenFor("none", "confirm")).toBe("confirm");
    expect(screenFor("ended", "confirm")).toBe("pick");
    expect(screenFor("settling", "pick")).toBe("settled");
    expect(screenFor("failed_kept", "pick")).toBe("failed_kept");
  });
});

describe("the controller's reducer", () => {
  it("ignores news of another job while one is held, and keeps the start time", () => {
    const held = makerReducer(EMPTY_MAKER, { type: "job", job: job(), now: 5 });
    expect(held.startedAt).toBe(Date.parse("2026-12-27T10:00:00Z"));
    const other = makerReducer(held, { type: "job", job: job({ id: "j2", status: "preview" }), now: 9 });
    expect(other).toBe(held);
    const newer = makerReducer(held, { type: "job", job: job({ status: "preview", updated_at: "u2" }), now: 9 });
    expect(newer.job?.status).toBe("preview");
    expect(newer.startedAt).toBe(held.startedAt);
  });

  it("starts the clock at now for an unreadable creation time, and clears the error on a start", () => {
    const adopted = makerReducer(EMPTY_MAKER, { type: "job", job: job({ created_at: "soon" }), now: 42 });
    expect(adopted.startedAt).toBe(42);
    const failed = makerReducer(adopted, { type: "error", error: "hold_not_open" });
    expect(failed).toMatchObject({ error: "hold_not_open", busy: false });
    expect(makerReducer(failed, { type: "started", at: 77 })).toMatchObject({ error: null, startedAt: 77, job: null });
    expect(makerReducer(failed, { type: "job", job: null, now: 1 })).toMatchObject({ job: null, startedAt: null });
  });
});

describe("the drawing clock", () => {
  it.each([
    [0, "0:00"],
    [59_999, "0:59"],
    [60_000, "1:00"],
    [61_500, "1:01"],
    [600_000, "10:00"],
  ])("%i ms reads %s", (ms, text) => expect(elapsedText(ms)).toBe(text));

  it("wakes just after each whole second", () => {
    expect(nextTickMs(0)).toBe(1005);
    expect(nextTickMs(59_400)).toBe(605);
    expect(nextTickMs(59_999)).toBe(6);
  });

  it.each([
    ["check", 0],
    ["upload", 0],
    ["draw", 1],
    ["poses", 2],
    ["phone_view", 2],
    ["finish", 2],
  ])("step %s is step %i", (step, index) => expect(drawingStepIndex(step)).toBe(index));
});

describe("redraws", () => {
  it("counts the next redraw, the shortfall and the balance after", () => {
    expect(redrawButtonText(25, 0)).toBe("Redraw · 25 gems (1 of 3)");
    expect(redrawButtonText(25, 2)).toBe("Redraw · 25 gems (3 of 3)");
    expect(redrawShortText(25, 10)).toBe("Redraw needs 15 more gems");
    expect(redrawHint(25, 30)).toBe("Redraw uses 25 gems. You'd have 5 left.");
    expect(redrawHint(25, 10)).toBe("Redraw uses 25 gems. You'd have 0 left.");
    expect(allRedrawsUsedText("character")).toBe("You've used all three redraws. Keep it, or try another photo.");
    expect(allRedrawsUsedText("item")).toBe("You've used all three redraws. Keep it, or change your idea.");
  });

  it("makes a key from the job and the moment where no random id can be made", () => {
    expect(redrawKey("j1", 5, () => "uuid-1")).toBe("uuid-1");
    expect(
      redrawKey("j1", 5, () => {
        throw new Error("no crypto");
      }),
    ).toBe("j1-5");
  });
});

describe("refusals and failures", () => {
  it.each([
    ["pet", "photo", "no_animal", "I couldn't see an animal in that photo.", "Try one with your pet in view."],
    ["character", "photo", "under_18", "We only draw adults.", "Use a photo of you as an adult."],
    ["character", "photo", "gibberish", "We couldn't use that photo.", "Try another one."],
    ["room", "style", null, "We can’t draw that one.", "Describe the place instead."],
    ["room", "photo", null, "I couldn’t see a place in that photo.", "Try a photo of a café, a view or a street."],
    ["item", "idea", null, "We can’t draw that one.", "Describe one thing, like “a lava lamp shaped like a cat”."],
  ] as const)("%s from a %s refused for %s", (product, source, reason, lead, text) => {
    const texts = refusalTexts(product, job({ status: "refused", refuse_reason: reason, input: { source } }));
    expect(texts).toMatchObject({ lead, text });
    expect(texts.note).toBe(source === "photo" ? "No gems used. We have already deleted that photo." : "No gems used.");
  });

  it("says the gems are back, with the balance", () => {
    expect(failureTexts("pet", true, 80, 100)).toEqual({
      title: "Your poses didn’t finish.",
      body: "We tried twice. 80 gems are back (balance 100). Your free character is still at your desk.",
    });
    expect(failureTexts("room", false, 60, null).body).toBe(
      "We tried twice. Your 60 gems are back (balance 0). Your room hasn’t changed.",
    );
    expect(failureTexts("item", false, 20, 5).body).toBe(
      "We tried twice. Your 20 gems are back (balance 5). Nothing was spent.",
    );
  });

  it("labels the parts of a drawing by how many are done", () => {
    expect(partLabel("photo_character", 0, 6, false)).toBe("Checking your photo");
    expect(partLabel("room_art", 0, 3, true)).toBe("Checking your idea");
    expect(partLabel("photo_character", 3, 6, false)).toBe("Pose 2 of 4");
    expect(partLabel("pet", 9, 5, false)).toBe("Finishing up");
    expect(partLabel("decor_item", 2, 2, false)).toBe("Finishing up");
  });
});

describe("pet names", () => {
  it("puts the name into the title, or calls it your pet", () => {
    expect(withName("Is this {name}?", job({ input: { source: "photo", name: "Pip" } }))).toBe("Is this Pip?");
    expect(withName("Is this {name}?", job())).toBe("Is this your pet?");
  });
});
