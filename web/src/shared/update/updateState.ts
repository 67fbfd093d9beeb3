// The self-update's phase, its transitions and every text the views show
// for it. Pure functions: the store, the host and the screens share them.

export type UpdateState =
  | { phase: "idle" }
  | { phase: "checking"; manual: boolean }
  | { phase: "downloading"; version: string; percent: number | null }
  | { phase: "ready"; version: string }
  | { phase: "upToDate" }
  | { phase: "error"; message: string }
  | { phase: "restarting"; version: string };

export type UpdatePhase = UpdateState["phase"];

export type UpdateAction =
  | { type: "check_started"; manual: boolean }
  | { type: "up_to_date" }
  | { type: "download_started"; version: string }
  | { type: "progress"; downloaded: number; total: number | null }
  | { type: "downloaded" }
  | { type: "failed"; message: string; manual: boolean }
  | { type: "restarting" };

export const INITIAL_UPDATE_STATE: UpdateState = { phase: "idle" };

export function isIdleLike(state: UpdateState): boolean {
  return state.phase === "idle" || state.phase === "upToDate" || state.phase === "error";
}

/** Any action not listed for the current phase leaves the state unchanged. */
export function reduceUpdate(state: UpdateState, action: UpdateAction): UpdateState {
  switch (action.type) {
    case "check_started":
      return isIdleLike(state) ? { phase: "checking", manual: action.manual } : state;
    case "up_to_date":
      if (state.phase !== "checking") return state;
      return state.manual ? { phase: "upToDate" } : { phase: "idle" };
    case "download_started":
      return state.phase === "checking" ? { phase: "downloading", version: action.version, percent: null } : state;
    case "progress": {
      if (state.phase !== "downloading") return state;
      const total = action.total ?? 0;
      const percent = total > 0 ? Math.min(100, Math.floor((action.downloaded / total) * 100)) : null;
      return { ...state, percent };
    }
    case "downloaded":
      return state.phase === "downloading" ? { phase: "ready", version: state.version } : state;
    case "failed":
      if (state.phase !== "checking" && state.phase !== "downloading") return state;
      return action.manual ? { phase: "error", message: action.message } : { phase: "idle" };
    case "restarting":
      return state.phase === "ready" ? { phase: "restarting", version: state.version } : state;
  }
}

/** An error's own message, a text error as it is, else "update failed". */
export function errorMessage(error: unknown): string {
  if (typeof error === "string") return error;
  const message = error && typeof error === "object" ? (error as { message?: unknown }).message : undefined;
  if (typeof message === "string" && message) return message;
  return "update failed";
}

/** The version the banner offers, unless that version was dismissed. */
export function readyVersion(state: UpdateState, dismissed: string | null): string | null {
  return state.phase === "ready" && state.version !== dismissed ? state.version : null;
}

export const UPDATE_TEXTS = {
  checkButton: "Check for updates",
  checking: "Checking for updates…",
  ready: (version: string) => `Version ${version} is ready.`,
  restartToUpdate: "Restart to update",
  upToDate: "You're on the latest version.",
  checkAgain: "Check again",
  error: "Couldn't check for updates. Check your connection and try again.",
  tryAgain: "Try again",
  restarting: "Restarting…",
  downloading: (version: string) => `Downloading ${version}…`,
  downloadingPercent: (version: string, percent: number) => `Downloading ${version} · ${percent}%`,
  upToDateToast: (version: string | null) => (version ? `You're up to date (${version})` : "You're up to date"),
  bannerTitle: "Update ready",
  bannerRestart: "Restart",
  bannerLater: "Later",
  toastClose: "Close",
} as const;

export interface SettingsLine {
  line: string;
  button: string | null;
  busy: boolean;
}

export function settingsLine(state: UpdateState): SettingsLine {
  switch (state.phase) {
    case "idle":
      return { line: "", button: UPDATE_TEXTS.checkButton, busy: false };
    case "checking":
      return { line: UPDATE_TEXTS.checking, button: null, busy: true };
    case "downloading":
      return {
        line:
          state.percent === null
            ? UPDATE_TEXTS.downloading(state.version)
            : UPDATE_TEXTS.downloadingPercent(state.version, state.percent),
        button: null,
        busy: true,
      };
    case "ready":
      return { line: UPDATE_TEXTS.ready(state.version), button: UPDATE_TEXTS.restartToUpdate, busy: false };
    case "upToDate":
      return { line: UPDATE_TEXTS.upToDate, button: UPDATE_TEXTS.checkAgain, busy: false };
    case "error":
      return { line: UPDATE_TEXTS.error, button: UPDATE_TEXTS.tryAgain, busy: false };
    case "restarting":
      return { line: UPDATE_TEXTS.restarting, button: null, busy: true };
  }
}

export function menuToastText(state: UpdateState, appVersion: string | null): string | null {
  switch (state.phase) {
    case "checking":
      return UPDATE_TEXTS.checking;
    case "downloading":
      return UPDATE_TEXTS.downloading(state.version);
    case "upToDate":
      return UPDATE_TEXTS.upToDateToast(appVersion);
    case "error":
      return UPDATE_TEXTS.error;
    case "restarting":
      return UPDATE_TEXTS.restarting;
    case "idle":
    case "ready":
      return null;
  }
}
