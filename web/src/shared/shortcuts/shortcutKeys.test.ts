import { afterEach, describe, expect, it, vi } from "vitest";
import { allowedHere, bindShortcuts, isSendKey, isTextField, shortcutFor, type ShortcutKey } from "./shortcutKeys";
import { shortcut } from "./shortcutTable";

const press = (key: string, mods: Partial<Omit<ShortcutKey, "key">> = {}): ShortcutKey => ({
  key,
  ctrlKey: false,
  altKey: false,
  metaKey: false,
  shiftKey: false,
  ...mods,
});

describe("shortcutFor", () => {
  it.each([
    ["Ctrl+K", press("k", { ctrlKey: true }), "palette"],
    ["Ctrl+Shift+H (key arrives upper-cased)", press("H", { ctrlKey: true, shiftKey: true }), "hand"],
    ["Ctrl+H without Shift", press("h", { ctrlKey: true }), null],
    ["Ctrl+Alt+K", press("k", { ctrlKey: true, altKey: true }), null],
    ["Ctrl+Super+K", press("k", { ctrlKey: true, metaKey: true }), null],
    ["Super+K alone", press("k", { metaKey: true }), null],
    ["K alone", press("k"), null],
    ["Ctrl+Shift+K", press("K", { ctrlKey: true, shiftKey: true }), null],
    ["Ctrl+Enter", press("Enter", { ctrlKey: true }), "send"],
    ["Ctrl+]", press("]", { ctrlKey: true }), "nextRoom"],
    ["Ctrl+,", press(",", { ctrlKey: true }), "settings"],
    ["Escape", press("Escape"), "escape"],
    ["Shift+Escape", press("Escape", { shiftKey: true }), null],
    ["Ctrl+Escape", press("Escape", { ctrlKey: true }), null],
  ])("%s", (_name, event, expected) => {
    expect(shortcutFor(event)).toBe(expected);
  });
});

describe("isTextField", () => {
  const make = (html: string) => {
    const box = document.createElement("div");
    box.innerHTML = html;
    return box.firstElementChild;
  };
  it.each([
    ["<input>", true],
    ['<input type="TEXT">', true],
    ['<input type="search">', true],
    ['<input type="email">', true],
    ['<input type="checkbox">', false],
    ['<input type="Radio">', false],
    ['<input type="range">', false],
    ['<input type="submit">', false],
    ['<input type="file">', false],
    ['<input type="color">', false],
    ["<textarea></textarea>", true],
    ["<select></select>", true],
    ["<button>Go</button>", false],
    ["<div>plain</div>", false],
  ])("%s → %s", (html, expected) => {
    expect(isTextField(make(html))).toBe(expected);
  });

  it("counts an editable element and nothing outside the page's elements", () => {
    const editable = document.createElement("div");
    editable.contentEditable = "true";
    // jsdom does not compute isContentEditable; the browser does.
    Object.defineProperty(editable, "isContentEditable", { value: true });
    expect(isTextField(editable)).toBe(true);
    expect(isTextField(window)).toBe(false);
    expect(isTextField(null)).toBe(false);
  });
});

describe("allowedHere and isSendKey", () => {
  it.each([
    ["palette", true, true],
    ["escape", true, true],
    ["home", true, false],
    ["send", true, false],
    ["home", false, true],
  ] as const)("%s in a text field: %s → %s", (id, inText, expected) => {
    expect(allowedHere(id, inText)).toBe(expected);
  });

  it.each([
    [{ key: "Enter", shiftKey: false, isComposing: false }, true],
    [{ key: "Enter", shiftKey: true, isComposing: false }, false],
    [{ key: "Enter", shiftKey: false, isComposing: true }, false],
    [{ key: "a", shiftKey: false, isComposing: false }, false],
  ])("%o → %s", (event, expected) => {
    expect(isSendKey(event)).toBe(expected);
  });

  it("knows every id and names an unknown one", () => {
    expect(shortcut("seat").keys).toEqual(["Ctrl", "Shift", "S"]);
    expect(() => shortcut("nope" as never)).toThrow("unknown shortcut nope");
  });
});

describe("bindShortcuts", () => {
  let stop: () => void = () => {};
  afterEach(() => {
    stop();
    document.body.innerHTML = "";
  });

  const keyOn = (target: EventTarget, key: string, mods: KeyboardEventInit = {}) => {
    const event = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true, ...mods });
    target.dispatchEvent(event);
    return event;
  };

  it("runs the action on the keys' target and keeps text fields' own keys", () => {
    const home = vi.fn();
    const palette = vi.fn();
    stop = bindShortcuts({ home, palette });
    document.body.innerHTML = '<textarea data-chat-composer></textarea><input type="checkbox">';
    const [chat, checkbox] = [document.querySelector("textarea")!, document.querySelector("input")!];

    expect(keyOn(chat, "k", { ctrlKey: true }).defaultPrevented).toBe(true);
    expect(palette).toHaveBeenCalledTimes(1);
    expect(keyOn(chat, "1", { ctrlKey: true }).defaultPrevented).toBe(false);
    expect(home).not.toHaveBeenCalled();
    expect(keyOn(checkbox, "1", { ctrlKey: true }).defaultPrevented).toBe(true);
    expect(home).toHaveBeenCalledTimes(1);
  });

  it("reads the map at the press and leaves keys without an action alone", () => {
    let actions: Record<string, () => void> = {};
    stop = bindShortcuts(() => actions);
    expect(keyOn(document.body, "2", { ctrlKey: true }).defaultPrevented).toBe(false);
    const explore = vi.fn();
    actions = { explore };
    expect(keyOn(document.body, "2", { ctrlKey: true }).defaultPrevented).toBe(true);
    expect(explore).toHaveBeenCalledTimes(1);
    stop();
    keyOn(document.body, "2", { ctrlKey: true });
    expect(explore).toHaveBeenCalledTimes(1);
  });
});
