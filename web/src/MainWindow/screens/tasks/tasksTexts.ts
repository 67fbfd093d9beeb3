// The Tasks page's words.

export const TASKS_TEXTS = {
  heading: "Tasks",
  today: "Today",
  todayCount: (done: number, total: number) => `${done} of ${total} done`,
  finished: "Finished",
  shareWeek: "Share week",
  copy: "Copy",
  copied: "Copied",
  close: "Close",
  earlier: "Earlier week",
  later: "Later week",
  search: "Search tasks",
  searchLabel: "Search finished tasks",
  loading: "Loading your tasks…",
  failed: "Couldn’t load your tasks.",
  tryAgain: "Try again",
  perDay: "Done per day",
  stripTitle: (day: string, n: number) => `${day}: ${n} done`,
  dayCount: (n: number) => `${n} done`,
  noMatch: (search: string) => `Nothing matches “${search}”.`,
  nothingYet: "Nothing finished yet this week.",
  dropped: (n: number) => `Dropped (${n})`,
  todayWord: "Today",
  timelineLoading: "Loading…",
  timelineFailed: "Couldn’t load this task.",
} as const;

/** How long "Copied" shows after the share text reached the clipboard. */
export const COPIED_MS = 1400;
