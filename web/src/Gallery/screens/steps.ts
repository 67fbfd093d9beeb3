// Runs a screen state's steps in its frame the way a person would: typing
// into a labelled field, pressing a named button, pointing at something.
// Each step waits for its target to be there and usable.

import type { Step } from "./screenState";

const STEP_TIMEOUT_MS = 4000;
const POLL_MS = 20;

function byLabel(label: string): HTMLInputElement | HTMLTextAreaElement | null {
  for (const element of document.querySelectorAll<HTMLLabelElement>("label")) {
    if (element.textContent?.trim() === label && element.control) {
      return element.control as HTMLInputElement;
    }
  }
  const named = document.querySelector(`[aria-label="${CSS.escape(label)}"]`);
  return named instanceof HTMLInputElement || named instanceof HTMLTextAreaElement ? named : null;
}

function byName(name: string): HTMLElement | null {
  for (const element of document.querySelectorAll<HTMLElement>("button, [role=menuitem], a")) {
    const own = element.getAttribute("aria-label") ?? element.textContent?.trim();
    if (own === name && !(element as HTMLButtonElement).disabled) return element;
  }
  return null;
}

async function found<T>(look: () => T | null, what: string): Promise<T> {
  const end = Date.now() + STEP_TIMEOUT_MS;
  for (;;) {
    const hit = look();
    if (hit) return hit;
    if (Date.now() > end) throw new Error(`gallery step: ${what} never showed`);
    await new Promise((done) => setTimeout(done, POLL_MS));
  }
}

/** Types the value through the element's own setter, so React sees a change. */
function type(field: HTMLInputElement | HTMLTextAreaElement, value: string): void {
  const prototype = field instanceof HTMLInputElement ? HTMLInputElement.prototype : HTMLTextAreaElement.prototype;
  Object.getOwnPropertyDescriptor(prototype, "value")?.set?.call(field, value);
  field.dispatchEvent(new InputEvent("input", { bubbles: true }));
}

function point(target: Element, kind: "pointerover" | "pointerdown" | "pointerup"): void {
  const box = target.getBoundingClientRect();
  target.dispatchEvent(
    new PointerEvent(kind, {
      bubbles: true,
      button: 0,
      clientX: box.left + box.width / 2,
      clientY: box.top + box.height / 2,
    }),
  );
}

async function run(step: Step): Promise<void> {
  if ("fill" in step) {
    type(await found(() => byLabel(step.fill), `the field "${step.fill}"`), step.value);
  } else if ("click" in step) {
    (await found(() => byName(step.click), `the button "${step.click}"`)).click();
  } else if ("press" in step) {
    const target = await found(() => document.querySelector(step.press), step.press);
    point(target, "pointerover");
    point(target, "pointerdown");
    point(target, "pointerup");
    (target as HTMLElement).click();
  } else if ("hover" in step) {
    point(await found(() => document.querySelector(step.hover), step.hover), "pointerover");
  } else if ("menu" in step) {
    const target = await found(() => document.querySelector(step.menu), step.menu);
    const box = target.getBoundingClientRect();
    target.dispatchEvent(
      new MouseEvent("contextmenu", {
        bubbles: true,
        cancelable: true,
        button: 2,
        clientX: box.left + box.width / 2,
        clientY: box.top + box.height / 2,
      }),
    );
  } else {
    await found(() => document.querySelector(step.wait), step.wait);
  }
  // Let React draw what the step changed before the next one looks.
  await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
}

export async function runSteps(steps: readonly Step[]): Promise<void> {
  for (const step of steps) await run(step);
}
