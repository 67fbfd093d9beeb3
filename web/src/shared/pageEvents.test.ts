import { describe, expect, it, vi } from "vitest";
import { onPageEvent, raisePageEvent } from "./pageEvents";

describe("in-page events", () => {
  it("travel under their wire names, with their detail or none", () => {
    const seen: Array<[string, unknown]> = [];
    const record = (event: Event) => seen.push([event.type, (event as CustomEvent).detail]);
    for (const name of ["qm:open-person", "rarederuza:inbox-changed"]) window.addEventListener(name, record);
    raisePageEvent("qm:open-person", { userId: "u-2", view: "stuck" });
    raisePageEvent("rarederuza:inbox-changed");
    for (const name of ["qm:open-person", "rarederuza:inbox-changed"]) window.removeEventListener(name, record);
    expect(seen).toEqual([
      ["qm:open-person", { userId: "u-2", view: "stuck" }],
      ["rarederuza:inbox-changed", null],
    ]);
  });

  it("hand listeners the detail, undefined for none, until they stop", () => {
    const chooser = vi.fn();
    const stop = onPageEvent("qm:open-invite-chooser", chooser);
    raisePageEvent("qm:open-invite-chooser", "plan");
    raisePageEvent("qm:open-invite-chooser");
    stop();
    raisePageEvent("qm:open-invite-chooser", "now");
    expect(chooser.mock.calls).toEqual([["plan"], [undefined]]);
  });
});
