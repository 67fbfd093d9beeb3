import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { dayAxis } from "../../../shared/time/dayAxis";
import { MyStrip } from "./MyStrip";

afterEach(cleanup);

const AXIS = dayAxis("2026-03-10", "UTC");
const BLOCKS = [
  { start: 540, end: 660 },
  { start: 780, end: 840 },
];

describe("the user's strip from the keyboard", () => {
  it.each(["Delete", "Backspace"])("%s on a block removes that block only", (key) => {
    const onCommit = vi.fn();
    render(<MyStrip axis={AXIS} intervals={BLOCKS} filled onCommit={onCommit} />);
    const block = screen.getByRole("button", { name: /^\S+, free 1 PM–2 PM\. Press Delete to remove\.$/ });
    fireEvent.keyDown(block, { key });
    expect(onCommit).toHaveBeenCalledWith([{ start: 540, end: 660 }]);
  });

  it.each([
    [true, "Not free"],
    [false, "Drag here to add your free hours"],
  ])("an empty strip of a day filled in %s reads %s", (filled, text) => {
    render(<MyStrip axis={AXIS} intervals={[]} filled={filled} onCommit={() => {}} />);
    expect(screen.getByText(text)).toBeTruthy();
  });
});
