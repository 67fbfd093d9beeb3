import { afterEach, describe, expect, it, vi } from "vitest";
import { onPageEvent, raisePageEvent } from "../../shared/pageEvents";
import {
  GEMS_ROUTE,
  HISTORY_ROUTE,
  IDEAS_ROUTE,
  pageKind,
  ROOM_ROUTE,
  START_ROUTE,
  type MainRoute,
  type PageKind,
} from "./mainRoute";
import { NavigationStore } from "./navigationStore";

describe("page kind", () => {
  const cases: Array<[MainRoute, PageKind]> = [
    [START_ROUTE, "home"],
    [HISTORY_ROUTE, "history"],
    [ROOM_ROUTE, "room"],
    [{ tab: "explore" }, "explore"],
    [IDEAS_ROUTE, "explore"],
    [{ tab: "settings" }, "settings"],
    [GEMS_ROUTE, "settings"],
    [{ tab: "feedback" }, "feedback"],
  ];
  it.each(cases)("%j shows %s", (route, kind) => expect(pageKind(route)).toBe(kind));
});

describe("navigation store", () => {
  let stop: () => void = () => {};
  afterEach(() => stop());

  function following(holdsDesk = true) {
    const ticks: Array<() => void> = [];
    const store = new NavigationStore({ holdsDesk: () => holdsDesk, nextTick: (run) => ticks.push(run) });
    stop = store.follow();
    const sitCard = vi.fn();
    const stopSitCard = onPageEvent("qm:sit-card-open", sitCard);
    const previous = stop;
    stop = () => {
      previous();
      stopSitCard();
    };
    return { store, ticks, sitCard };
  }

  it("starts at home and tells listeners only about real changes", () => {
    const store = new NavigationStore({ holdsDesk: () => true });
    const listener = vi.fn();
    store.subscribe(listener);
    expect(store.route).toEqual(START_ROUTE);
    store.go({ tab: "home" });
    expect(listener).not.toHaveBeenCalled();
    store.go(HISTORY_ROUTE);
    store.go(GEMS_ROUTE);
    expect(listener).toHaveBeenCalledTimes(2);
    expect(store.route).toEqual(GEMS_ROUTE);
  });

  it("goes to the people page and to the room for a stand-up confirmation", () => {
    const { store } = following();
    raisePageEvent("qm:open-people");
    expect(store.route).toEqual({ tab: "people" });
    raisePageEvent("qm:open-stand-confirm");
    expect(store.route).toEqual(ROOM_ROUTE);
  });

  it("shows the sit card only after the room place is on", () => {
    const { store, ticks, sitCard } = following();
    raisePageEvent("qm:sit-card-show");
    expect(store.route).toEqual(ROOM_ROUTE);
    expect(sitCard).not.toHaveBeenCalled();
    for (const run of ticks) run();
    expect(sitCard).toHaveBeenCalledTimes(1);
  });

  it("opens the sit card instead of the status picker while out of a desk", () => {
    const out = following(false);
    raisePageEvent("qm:open-status", { pose: "need_hand" });
    expect(out.store.route).toEqual(START_ROUTE);
    expect(out.sitCard).toHaveBeenCalledTimes(1);
    stop();

    const seated = following(true);
    raisePageEvent("qm:open-status", { pose: "need_hand" });
    expect(seated.store.route).toEqual(ROOM_ROUTE);
    expect(seated.sitCard).not.toHaveBeenCalled();
  });

  it("stops following when told to", () => {
    const { store } = following();
    stop();
    raisePageEvent("qm:open-people");
    expect(store.route).toEqual(START_ROUTE);
  });
});
