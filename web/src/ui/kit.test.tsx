import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Avatar, initialOf } from "./Avatar";
import { Button, IconButton } from "./Button";
import { characterCount, TextField } from "./Field";
import { badgeText, Badge } from "./Pill";
import { Dialog } from "./Dialog";
import { DismissLayers, type PushLayer } from "./layers";

afterEach(cleanup);

describe("small rules", () => {
  it.each([
    [1, "1"],
    [99, "99"],
    [100, "99+"],
    [2500, "99+"],
  ])("a badge of %i reads %s", (count, text) => {
    expect(badgeText(count)).toBe(text);
  });

  it.each([
    ["ines", "I"],
    ["  łukasz", "Ł"],
    ["🦊 fox", "🦊"],
    ["", "?"],
  ])("the disc of %j shows %s", (name, letter) => {
    expect(initialOf(name)).toBe(letter);
  });

  it("counts an emoji as one character", () => {
    expect(characterCount("ok 👍")).toBe(4);
  });

  it("shows no badge for nothing", () => {
    const { container } = render(<Badge count={0} label="none" />);
    expect(container.innerHTML).toBe("");
  });
});

describe("Button", () => {
  it("ignores presses while busy and keeps its label as its name", () => {
    const pressed = vi.fn();
    const { rerender } = render(
      <Button busy onClick={pressed}>
        Save
      </Button>,
    );
    const button = screen.getByRole("button", { name: "Save" });
    fireEvent.click(button);
    expect(pressed).not.toHaveBeenCalled();
    expect(button.getAttribute("aria-busy")).toBe("true");
    rerender(<Button onClick={pressed}>Save</Button>);
    fireEvent.click(button);
    expect(pressed).toHaveBeenCalledTimes(1);
    expect(button.hasAttribute("aria-busy")).toBe(false);
  });

  it("carries the class names other screens know the tone buttons by", () => {
    render(
      <>
        <Button variant="help">On it</Button>
        <Button variant="cheer">Cheer</Button>
        <IconButton label="Close" icon="close" tooltip={false} />
      </>,
    );
    expect(screen.getByRole("button", { name: "On it" }).classList.contains("qm-btn-help")).toBe(true);
    expect(screen.getByRole("button", { name: "Cheer" }).classList.contains("qm-btn-cheer")).toBe(true);
    expect(screen.getByRole("button", { name: "Close" }).classList.contains("qm-btn-quiet")).toBe(true);
  });
});

describe("TextField", () => {
  it("ties its label, hint, error and count to the control", () => {
    const { rerender } = render(<TextField label="Status" hint="Everyone sees it." limit={10} defaultValue="hi" />);
    const field = screen.getByLabelText("Status");
    const described = () =>
      (field.getAttribute("aria-describedby") ?? "").split(" ").map((id) => document.getElementById(id)?.textContent);
    expect(described()).toEqual(["Everyone sees it.", "2/10"]);
    expect(field.hasAttribute("aria-invalid")).toBe(false);
    fireEvent.change(field, { target: { value: "a longer line" } });
    expect(described()).toEqual(["Everyone sees it.", "13/10"]);
    rerender(<TextField label="Status" hint="Everyone sees it." limit={10} defaultValue="hi" error="Too long." />);
    expect(described()).toEqual(["Too long.", "13/10"]);
    expect(field.getAttribute("aria-invalid")).toBe("true");
  });
});

describe("Avatar", () => {
  it("shows the letter disc when the picture does not load", () => {
    render(<Avatar name="Mo" src="gone.png" />);
    fireEvent.error(screen.getByRole("img", { name: "Mo" }));
    const disc = screen.getByRole("img", { name: "Mo" });
    expect(disc.tagName).toBe("SPAN");
    expect(disc.textContent).toBe("M");
  });
});

describe("layers", () => {
  function fakeStack() {
    const entries: Array<{ close: () => void; within: ReadonlyArray<{ current: Element | null }>; ignore?: string }> =
      [];
    const push: PushLayer = (close, options) => {
      const entry = { close, ...options };
      entries.push(entry);
      return () => void entries.splice(entries.indexOf(entry), 1);
    };
    return { entries, push };
  }

  function Harness({ dismissable = true, modal = true }) {
    const [open, setOpen] = useState(true);
    return (
      <Dialog open={open} title="Rename room" onDismiss={dismissable ? () => setOpen(false) : undefined} modal={modal}>
        body
      </Dialog>
    );
  }

  it("puts an open dialog on the page's stack, counting its content as inside, and closes when the stack says so", () => {
    const { entries, push } = fakeStack();
    render(
      <DismissLayers push={push}>
        <Harness />
      </DismissLayers>,
    );
    expect(entries).toHaveLength(1);
    expect(entries[0]!.within.map((ref) => ref.current)).toEqual([screen.getByRole("dialog")]);
    expect(entries[0]!.ignore).toBeUndefined();
    act(() => entries[0]!.close());
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(entries).toHaveLength(0);
  });

  it("never closes on its own for Escape or a press outside: only the stack closes it", () => {
    render(<Harness />);
    fireEvent.keyDown(screen.getByRole("dialog"), { key: "Escape" });
    fireEvent.pointerDown(document.body);
    expect(screen.getByRole("dialog")).not.toBeNull();
  });

  it("registers nothing for a dialog without a dismiss action", () => {
    const { entries, push } = fakeStack();
    render(
      <DismissLayers push={push}>
        <Harness dismissable={false} />
      </DismissLayers>,
    );
    expect(entries).toHaveLength(0);
  });

  it("lets only Escape close a non-modal dialog", () => {
    const { entries, push } = fakeStack();
    render(
      <DismissLayers push={push}>
        <Harness modal={false} />
      </DismissLayers>,
    );
    expect(entries[0]!.ignore).toBe("*");
  });
});
