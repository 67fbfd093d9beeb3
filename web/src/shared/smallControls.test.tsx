import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { OnceNotice } from "./OnceNotice";
import { MockPeople, QuietSwitch, SizeChoice } from "./OverlayControls";
import { PendingButton, pendingOf, StillTrying } from "./pending";
import { allowedPets } from "./pets";
import { Tooltip, tooltipPosition } from "./Tooltip";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("Tooltip", () => {
  it("shows after 300 ms of hover, and hovering a second one hides the first", () => {
    vi.useFakeTimers();
    render(
      <>
        <Tooltip label="First tip">
          <button>one</button>
        </Tooltip>
        <Tooltip label="Second tip">
          <button>two</button>
        </Tooltip>
      </>,
    );
    fireEvent.mouseEnter(screen.getByText("one").parentElement!);
    act(() => void vi.advanceTimersByTime(299));
    expect(screen.queryByText("First tip")).toBeNull();
    act(() => void vi.advanceTimersByTime(1));
    expect(screen.getByRole("tooltip").textContent).toBe("First tip");
    fireEvent.mouseEnter(screen.getByText("two").parentElement!);
    act(() => void vi.advanceTimersByTime(300));
    expect(screen.getAllByRole("tooltip").map((t) => t.textContent)).toEqual(["Second tip"]);
  });

  it("shows at once on keyboard focus, hides on Escape, and stays away while switched off or a menu is open", () => {
    const { rerender } = render(
      <Tooltip label="Tip">
        <button>anchor</button>
      </Tooltip>,
    );
    act(() => screen.getByText("anchor").focus());
    expect(screen.getByRole("tooltip")).not.toBeNull();
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(screen.queryByRole("tooltip")).toBeNull();

    rerender(
      <Tooltip label="Tip" disabled>
        <button>anchor</button>
      </Tooltip>,
    );
    act(() => screen.getByText("anchor").blur());
    act(() => screen.getByText("anchor").focus());
    expect(screen.queryByRole("tooltip")).toBeNull();

    rerender(
      <Tooltip label="Tip">
        <button aria-expanded="true">anchor</button>
      </Tooltip>,
    );
    act(() => screen.getByText("anchor").blur());
    act(() => screen.getByText("anchor").focus());
    expect(screen.queryByRole("tooltip")).toBeNull();
  });

  it.each([
    ["centred above", { left: 100, top: 100, width: 40, height: 20 }, { left: 80, top: 64 }],
    ["kept off the left edge", { left: 0, top: 100, width: 20, height: 20 }, { left: 8, top: 64 }],
    ["kept off the right edge", { left: 490, top: 100, width: 10, height: 20 }, { left: 412, top: 64 }],
    ["below when there is no room above", { left: 100, top: 20, width: 40, height: 20 }, { left: 80, top: 46 }],
  ])("placement: %s", (_name, anchor, place) => {
    expect(tooltipPosition(anchor, { width: 80, height: 30 }, 500)).toEqual(place);
  });
});

describe("pending pieces", () => {
  it("marks the pending command's button busy and says it is still trying when slow", () => {
    const pending = pendingOf({ pending: "sit_down", stillTrying: true });
    expect(pending).toEqual({ command: "sit_down", slow: true });
    render(
      <>
        <PendingButton command="sit_down" pending={pending}>
          Sit
        </PendingButton>
        <PendingButton command="stand_up" pending={pending}>
          Stand
        </PendingButton>
        <StillTrying pending={pending} />
      </>,
    );
    expect(screen.getByText("Sit").getAttribute("aria-busy")).toBe("true");
    expect(screen.getByText("Stand").getAttribute("aria-busy")).toBeNull();
    expect(screen.getByRole("status").textContent).toBe("Still trying...");
  });

  it("says nothing while the command is not slow", () => {
    render(<StillTrying pending={pendingOf({ pending: "sit_down", stillTrying: false })} />);
    expect(screen.queryByRole("status")).toBeNull();
  });
});

describe("once-only notice", () => {
  it("hides a value once acted on and shows a different later one", () => {
    const acted: string[] = [];
    function Host() {
      const [value, setValue] = useState("first");
      return (
        <>
          <OnceNotice value={value} onAct={(v) => acted.push(v)}>
            {(v, act) => <button onClick={act}>notice {v}</button>}
          </OnceNotice>
          <button onClick={() => setValue("second")}>next</button>
        </>
      );
    }
    render(<Host />);
    fireEvent.click(screen.getByText("notice first"));
    expect(screen.queryByText("notice first")).toBeNull();
    fireEvent.click(screen.getByText("next"));
    expect(screen.getByText("notice second")).not.toBeNull();
    expect(acted).toEqual(["first"]);
  });
});

describe("overlay settings controls", () => {
  it("presses the current size and sends the chosen one", () => {
    const chosen: string[] = [];
    render(<SizeChoice value="medium" onChange={(s) => chosen.push(s)} />);
    expect(screen.getByText("Standard").getAttribute("aria-pressed")).toBe("true");
    fireEvent.click(screen.getByText("Expanded"));
    expect(chosen).toEqual(["large"]);
  });

  it("toggles quiet and auto", () => {
    const chosen: string[] = [];
    render(<QuietSwitch layout="quiet" onChange={(l) => chosen.push(l)} />);
    fireEvent.click(screen.getByLabelText("Quiet"));
    expect(chosen).toEqual(["auto"]);
  });

  it.each([
    [9, "8"],
    [12, "10"],
    [3, "4"],
  ])("a stored count of %i demo people presses %s", (count, pressed) => {
    render(<MockPeople count={count} onChange={() => {}} />);
    expect(
      screen
        .getAllByRole("button")
        .filter((b) => b.getAttribute("aria-pressed") === "true")
        .map((b) => b.textContent),
    ).toEqual([pressed]);
  });

  it("holds the dragon back unless unlocked", () => {
    const pets = ["cat", "dog", "hamster", "dragon"];
    expect(allowedPets(pets)).toEqual(["cat", "dog", "hamster"]);
    expect(allowedPets(pets, ["dragon"])).toEqual(pets);
  });
});
