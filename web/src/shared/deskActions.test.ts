import { describe, expect, it } from "vitest";
import {
  focusAction,
  handAction,
  hasFreeDesk,
  hasText,
  openSitCard,
  poseText,
  roomFull,
  seatAction,
  sitCardMode,
  type DeskActionState,
} from "./deskActions";

const seated: DeskActionState = {
  hasRoom: true,
  mySeat: "seated",
  myPose: "working",
  needsCheckIn: false,
  deskTaken: false,
  statusText: "Writing the report",
  focusing: false,
  featureOn: true,
};

describe("hand action", () => {
  it.each<[string, Partial<DeskActionState>, unknown]>([
    ["no room", { hasRoom: false }, { kind: "none", reason: "Join a room first." }],
    ["not seated", { mySeat: "away" }, { kind: "none", reason: "Sit down first." }],
    ["hand raised", { myPose: "need_hand" }, { kind: "command", command: { type: "lower_hand" } }],
    [
      "hand raised with a check-in due",
      { myPose: "need_hand", needsCheckIn: true },
      { kind: "status", pose: "need_hand" },
    ],
    ["working", {}, { kind: "status", pose: "need_hand" }],
  ])("%s", (_name, over, action) => {
    expect(handAction({ ...seated, ...over })).toEqual(action);
  });
});

describe("seat action", () => {
  it.each<[string, Partial<DeskActionState>, unknown]>([
    ["no room", { hasRoom: false, mySeat: "out" }, { kind: "none", reason: "Join a room first." }],
    ["out with a status", { mySeat: "out" }, { kind: "command", command: { type: "sit_down" } }],
    ["out with only blanks", { mySeat: "out", statusText: "   " }, { kind: "sit_card" }],
    ["desk taken while away", { mySeat: "away", deskTaken: true }, { kind: "command", command: { type: "sit_down" } }],
    ["seated", {}, { kind: "stand_confirm" }],
    ["away", { mySeat: "away" }, { kind: "stand_confirm" }],
  ])("%s", (_name, over, action) => {
    expect(seatAction({ ...seated, ...over })).toEqual(action);
  });
});

describe("focus action", () => {
  it.each<[string, Partial<DeskActionState>, unknown]>([
    ["feature off", { featureOn: false, focusing: true }, { kind: "none", reason: "Focus is off in this build." }],
    [
      "focusing, even without a room",
      { focusing: true, hasRoom: false },
      { kind: "command", command: { type: "end_focus" } },
    ],
    ["no room", { hasRoom: false }, { kind: "none", reason: "Join a room first." }],
    ["away", { mySeat: "away" }, { kind: "none", reason: "Sit down to focus." }],
    ["seated", {}, { kind: "command", command: { type: "start_focus", length: 25 } }],
  ])("%s", (_name, over, action) => {
    expect(focusAction({ ...seated, ...over })).toEqual(action);
  });
});

describe("sit card and desks", () => {
  it.each([
    ["out", false, "card"],
    ["out", true, "pill"],
    ["away", false, "none"],
    ["seated", true, "none"],
  ] as const)("sitCardMode for %s (dismissed %s) is %s", (mySeat, dismissed, mode) => {
    expect(sitCardMode({ mySeat, dismissed })).toBe(mode);
  });

  it("asks the main window to open the sit card with a page event", () => {
    let opened = 0;
    const listener = () => (opened += 1);
    window.addEventListener("qm:sit-card-open", listener);
    openSitCard();
    window.removeEventListener("qm:sit-card-open", listener);
    expect(opened).toBe(1);
  });

  it("reports a full room only to someone whose desk was not taken", () => {
    expect(hasFreeDesk({ othersHolding: 4, seatCount: 4 })).toBe(false);
    expect(hasFreeDesk({ othersHolding: 3, seatCount: 4 })).toBe(true);
    expect(roomFull({ hasFreeDesk: false, deskTaken: false })).toBe(true);
    expect(roomFull({ hasFreeDesk: false, deskTaken: true })).toBe(false);
    expect(roomFull({ hasFreeDesk: true, deskTaken: false })).toBe(false);
  });

  it("reads the status text of a pose", () => {
    const status = { workingOn: " report ", stuckWith: null, celebrating: "shipped" };
    expect([
      poseText(status, "working"),
      poseText(status, "need_hand"),
      poseText(status, "celebrating"),
      poseText(null, "working"),
    ]).toEqual(["report", "", "shipped", ""]);
    expect([hasText(" x "), hasText("  "), hasText(null)]).toEqual([true, false, false]);
  });
});
