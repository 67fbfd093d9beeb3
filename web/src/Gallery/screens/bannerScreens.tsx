// "Update ready" in the main window, and the menu's update toast through its
// phases: checking, downloading, up to date, and a check that failed.

import { ServicesProvider } from "../../MainWindow/root/services";
import type { UpdateState } from "../../shared/update/updateState";
import { UpdateReadyBanner } from "../../UpdateReadyBanner/UpdateReadyBanner";
import type { Updater } from "../../shared/update/updater";
import { SignInScreen } from "../../MainWindow/signIn/SignInScreen";
import { galleryServices, noPendingInvites, pending, signInHandlers, updateStoreIn } from "./fixtures";
import { MAIN_SIGN_IN_SIZE, type ScreenSheetSpec, type ScreenState } from "./screenState";
import { installStandInShell } from "./standInShell";
import { MENU_UPDATE_EVENT } from "../../shared/update/updateSync";

function bannerState(
  id: string,
  title: string,
  state: UpdateState,
  { fromMenu = false, check = pending }: { fromMenu?: boolean; check?: Updater["check"] } = {},
): ScreenState {
  return {
    id: `update-${id}`,
    title,
    view: "main",
    size: MAIN_SIGN_IN_SIZE,
    render: () => {
      // The toast opens on the menu's native event: a stand-in shell delivers it once.
      if (fromMenu) installStandInShell("main", { [MENU_UPDATE_EVENT]: null });
      return (
        <ServicesProvider services={galleryServices({ pendingInvites: noPendingInvites })}>
          <div className="main-view">
            <SignInScreen {...signInHandlers()} />
            <UpdateReadyBanner variant="main" store={updateStoreIn(state, check)} />
          </div>
        </ServicesProvider>
      );
    },
  };
}

export const BANNER_SHEET: ScreenSheetSpec = {
  id: "screen-update-banner",
  title: "Update ready",
  intro: "The banner once a new version is downloaded, and the toast that answers the menu's update item.",
  states: [
    bannerState("ready", "Update ready", { phase: "ready", version: "0.1.8" }),
    bannerState("checking", "Checking, from the menu", { phase: "idle" }, { fromMenu: true }),
    bannerState(
      "downloading",
      "Downloading",
      { phase: "downloading", version: "0.1.8", percent: 64 },
      { fromMenu: true },
    ),
    bannerState("up-to-date", "Up to date", { phase: "idle" }, { fromMenu: true, check: async () => null }),
    bannerState(
      "check-failed",
      "The check failed",
      { phase: "idle" },
      { fromMenu: true, check: async () => Promise.reject(new Error("offline")) },
    ),
  ],
};
