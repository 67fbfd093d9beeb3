// The frame's places. A place is a tab, with the history page under "home",
// the ideas board under "explore" and the gems page under "settings"; the
// union keeps each of those to its own tab.

export const MAIN_TABS = [
  "home",
  "room",
  "explore",
  "people",
  "settings",
  "feedback",
  "tasks",
  "store",
  "profile",
] as const;
export type MainTab = (typeof MAIN_TABS)[number];

export type MainRoute =
  | { tab: "home"; sub?: "history" }
  | { tab: "explore"; sub?: "ideas" }
  | { tab: "settings"; settings?: "gems" }
  | { tab: Exclude<MainTab, "home" | "explore" | "settings"> };

/** The plain place of a tab. */
export function tabRoute(tab: MainTab): MainRoute {
  return { tab } as MainRoute;
}

export const START_ROUTE: MainRoute = { tab: "home" };
export const ROOM_ROUTE: MainRoute = { tab: "room" };
export const HISTORY_ROUTE: MainRoute = { tab: "home", sub: "history" };
export const IDEAS_ROUTE: MainRoute = { tab: "explore", sub: "ideas" };
export const GEMS_ROUTE: MainRoute = { tab: "settings", settings: "gems" };

/** The page the main area shows: "history" for the history sub-place, otherwise the tab. */
export type PageKind = "history" | MainTab;

export function pageKind(route: MainRoute): PageKind {
  return route.tab === "home" && route.sub === "history" ? "history" : route.tab;
}

/** The page table's key: the page kind, with the gems page apart from the settings page. */
export type PageKey = PageKind | "gems";

export function pageKey(route: MainRoute): PageKey {
  return route.tab === "settings" && route.settings === "gems" ? "gems" : pageKind(route);
}

export function sameRoute(a: MainRoute, b: MainRoute): boolean {
  const sub = (route: MainRoute) => ("sub" in route ? route.sub : undefined);
  const settings = (route: MainRoute) => ("settings" in route ? route.settings : undefined);
  return a.tab === b.tab && sub(a) === sub(b) && settings(a) === settings(b);
}
