import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderScreen } from "../../../testing/renderScreen";
import type { AgainApi, AgainCandidate } from "../../people/againApi";
import { CoworkAgainCard } from "./CoworkAgain";

afterEach(cleanup);

const person = (userId: string, name: string, roomId: string | null = "room-1"): AgainCandidate => ({
  userId,
  name,
  avatarId: null,
  roomId,
  day: "2025-03-04",
  minutes: 95,
});

function card(candidates: AgainCandidate[], answer: AgainApi["answer"] = async () => 0) {
  const api = { candidates: vi.fn(), answer: vi.fn(answer), giveKudos: vi.fn(async () => 1) };
  renderScreen(
    <CoworkAgainCard candidates={candidates} rooms={[{ id: "room-1", name: "The Greenhouse" }]} api={api} />,
  );
  return api;
}
const click = (name: string) => act(async () => void fireEvent.click(screen.getByRole("button", { name })));

describe("the cowork-again card", () => {
  it("names where the candidate sat with the user, or says it without a room", async () => {
    card([person("sam", "Sam"), person("leo", "Leo", null)]);
    expect(screen.getByText("You were in The Greenhouse together for 1h 35m today.")).toBeTruthy();
    await click("Skip Sam");
    expect(screen.getByText("You were together for 1h 35m today.")).toBeTruthy();
  });

  it("sends skips for the two left in one call when closed after the first of three", async () => {
    const api = card([person("sam", "Sam"), person("leo", "Leo"), person("kim", "Kim")]);
    await click("Skip Sam");
    await click("Close");
    expect(api.answer.mock.calls).toEqual([
      [[{ ratee: "sam", answer: "skip" }]],
      [
        [
          { ratee: "leo", answer: "skip" },
          { ratee: "kim", answer: "skip" },
        ],
      ],
    ]);
    expect(screen.queryByRole("region", { name: "Cowork again" })).toBeNull();
  });

  it("sends no kudos after a yes without tags, and the chosen ones otherwise", async () => {
    const api = card([person("sam", "Sam"), person("leo", "Leo")]);
    await click("Yes, cowork with Sam again");
    expect(screen.getByText("1 of 2 · Leo is next")).toBeTruthy();
    await click("Next");
    expect(api.giveKudos).not.toHaveBeenCalled();
    await click("Yes, cowork with Leo again");
    fireEvent.click(screen.getByRole("checkbox", { name: "Focused for Leo" }));
    await click("Done");
    expect(api.giveKudos).toHaveBeenCalledWith("leo", "room-1", ["focused"]);
  });

  it("keeps the candidate when the answer fails, and repeats it on Try again", async () => {
    let fail = true;
    const api = card([person("sam", "Sam")], async () => {
      if (fail) throw new Error("offline");
      return 1;
    });
    await click("Yes, cowork with Sam again");
    expect(screen.getByText("Your answer did not save. Try again.")).toBeTruthy();
    fail = false;
    await click("Try again");
    expect(api.answer).toHaveBeenLastCalledWith([{ ratee: "sam", answer: "yes" }]);
    expect(screen.getByText("You said yes")).toBeTruthy();
  });
});
