import { describe, expect, it } from "vitest";
import type { TodayItem } from "../today/todayItems";
import { listCounts, rowControls, shownText, statusFromList, askNote } from "./editorRules";

const item = (id: string, state: TodayItem["state"] = "todo", text = id): TodayItem => ({ id, text, state, cheers: 0 });

describe("today editor rules", () => {
  it("cuts long texts to 79 characters and an ellipsis, dropping trailing blanks", () => {
    expect(shownText("a".repeat(80))).toBe("a".repeat(80));
    expect(shownText("b".repeat(95))).toBe(`${"b".repeat(79)}…`);
    expect(shownText(`${"c".repeat(77)}  ${"d".repeat(20)}`)).toBe(`${"c".repeat(77)}…`);
  });

  it("offers moves only between open neighbours and nothing but help in compact mode", () => {
    const items = [item("a", "now"), item("b", "stuck"), item("c"), item("d", "done")];
    const rows = items.map((_, i) => rowControls(items, i, false));
    expect(rows.map((r) => [r.help, r.up, r.down, r.remove])).toEqual([
      ["idle", false, true, true],
      ["asked", true, true, true],
      ["idle", true, false, true],
      [null, false, false, true],
    ]);
    expect(rowControls(items, 1, true)).toEqual({ help: "asked", up: false, down: false, remove: false });
  });

  it("counts open items against the limit of five", () => {
    const four = [item("a"), item("b"), item("c"), item("d"), item("e", "done")];
    expect(listCounts(four)).toEqual({ openCount: 4, doneCount: 1, canAdd: true, hasOpen: true });
    expect(listCounts([...four, item("f")]).canAdd).toBe(false);
    expect(listCounts([item("x", "done")]).hasOpen).toBe(false);
  });

  it("reads the status from the current item, stuck when any item asks for help", () => {
    expect(statusFromList([item("d", "done"), item("a", "now", "Write tests")])).toEqual({
      text: "Write tests",
      pose: "working",
    });
    expect(statusFromList([item("a", "now", "Ship"), item("b", "stuck")])).toEqual({ text: "Ship", pose: "need_hand" });
    expect(statusFromList([item("d", "done")])).toBeNull();
  });

  it("trims and cuts help notes to 80 characters", () => {
    expect(askNote(`  ${"n".repeat(100)}  `)).toBe("n".repeat(80));
    expect(askNote("   ")).toBe("");
  });
});
