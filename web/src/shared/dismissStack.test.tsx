import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useRef, useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { dispatch, dispatchPress, push, useDismiss } from "./dismissStack";

const removers: Array<() => void> = [];
afterEach(() => {
  cleanup();
  for (const remove of removers.splice(0)) remove();
});

function open(name: string, log: string[], options = {}) {
  const remove = push(() => log.push(name), options);
  removers.push(remove);
  return remove;
}

describe("the dismiss stack", () => {
  it("closes only the top entry on Escape and stops the key when something closed", () => {
    const log: string[] = [];
    open("dialog", log);
    open("menu", log);
    let reached = 0;
    const listener = () => (reached += 1);
    document.addEventListener("keydown", listener);
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(log).toEqual(["menu"]);
    expect(reached).toBe(0);
    fireEvent.keyDown(document.body, { key: "Escape" });
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(log).toEqual(["menu", "dialog"]);
    expect(reached).toBe(1);
    document.removeEventListener("keydown", listener);
  });

  it("leaves Escape alone while text is being composed", () => {
    const log: string[] = [];
    open("menu", log);
    fireEvent.keyDown(document.body, { key: "Escape", isComposing: true });
    expect(log).toEqual([]);
  });

  it("closes the top entry on a press outside it, not inside or on an ignored element", () => {
    document.body.innerHTML = `<div id="pop"><button id="in">in</button></div><button class="toggle" id="tog">t</button><p id="out">x</p>`;
    const log: string[] = [];
    open("pop", log, { within: [document.getElementById("pop")], ignore: ".toggle" });
    fireEvent.pointerDown(document.getElementById("in")!);
    fireEvent.pointerDown(document.getElementById("tog")!);
    expect(log).toEqual([]);
    fireEvent.pointerDown(document.getElementById("out")!);
    expect(log).toEqual(["pop"]);
    expect(dispatchPress(document.getElementById("out"))).toBe(false);
  });

  it("forgets a removed entry", () => {
    const log: string[] = [];
    open("a", log);
    const remove = open("b", log);
    remove();
    expect(dispatch()).toBe(true);
    expect(log).toEqual(["a"]);
  });

  it("keeps a view registered while it is open", () => {
    function Pop() {
      const [isOpen, setOpen] = useState(true);
      const ref = useRef<HTMLDivElement>(null);
      useDismiss(isOpen, () => setOpen(false), { within: [ref] });
      return isOpen ? <div ref={ref}>open pop</div> : <p>closed</p>;
    }
    render(<Pop />);
    act(() => void fireEvent.pointerDown(screen.getByText("open pop")));
    expect(screen.queryByText("open pop")).not.toBeNull();
    act(() => void fireEvent.keyDown(document.body, { key: "Escape" }));
    expect(screen.getByText("closed")).not.toBeNull();
    expect(dispatch()).toBe(false);
  });
});
