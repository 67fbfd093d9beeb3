// The settings page with fixture data in each of its states: the whole page,
// loading and failing, the quiet-hours dialog, a pending e-mail sign-in,
// hidden people with the unhide question, and the sound section.

import type { ReactNode } from "react";
import type { BackendFacade } from "../../MainWindow/backend/backendFacade";
import { BUILT_IN_PRODUCTS } from "../../MainWindow/gems/gemProducts";
import type { MakerServices } from "../../MainWindow/makers/makerServices";
import { MusicStore } from "../../MainWindow/music/musicStore";
import type { AppServices } from "../../MainWindow/root/appServices";
import { ServicesProvider } from "../../MainWindow/root/services";
import { PrivacySection } from "../../MainWindow/screens/settings/PrivacySection";
import { SettingsScreen } from "../../MainWindow/screens/settings/SettingsScreen";
import type { LegalApi, LegalStatus } from "../../MainWindow/signIn/legalStatus";
import { pushPrefsOf } from "../../shared/inbox/inboxRows";
import { SectionHeader } from "../../ui/Layout";
import type { RoomMember } from "../../shared/seatModel";
import type { AccountInfo } from "../../shared/snapshot";
import { galleryServices, pending, signedInSnapshot } from "./fixtures";
import { mainStates, type ScreenSheetSpec, type Step } from "./screenState";
import "../../MainWindow/root/root.css";

type Answer<T> = "loading" | "failed" | T;

interface Fixture {
  prefs?: Answer<ReturnType<typeof pushPrefsOf>>;
  members?: Answer<RoomMember[]>;
  legal?: Answer<LegalStatus>;
  account?: AccountInfo;
}

const answer = <T,>(value: Answer<T>) =>
  value === "loading"
    ? pending<T>
    : value === "failed"
      ? async () => Promise.reject<T>(new Error("offline"))
      : async () => value;

const SAM = {
  userId: "u-sam",
  name: "Sam",
  avatarId: 8,
  seat: 2,
  isMe: false,
  hiddenScope: "person",
} as RoomMember;
const FORMER = {
  userId: "u-gone",
  name: null,
  avatarId: 3,
  seat: 4,
  isMe: false,
  hiddenScope: "messages",
} as RoomMember;

const ACCOUNT_PREFS = pushPrefsOf({ chat: false, quiet_on: true, quiet_start: "22:00:00", quiet_end: "08:00:00" });
const NO_CHOICE: LegalStatus = {
  terms_accepted_at: "2026-12-01T09:00:00Z",
  legal_version: 2,
  chat_review_optout: false,
};

function services({ prefs = ACCOUNT_PREFS, members = [SAM, FORMER], legal = NO_CHOICE, account }: Fixture) {
  const backend = {
    getPushPrefs: answer(prefs),
    setPushPref: pending,
    setHeadsUp: pending,
    setQuietHours: pending,
    setShareUsualHours: pending,
    getRoomMembers: answer(members),
    unhidePerson: pending,
  } as unknown as BackendFacade;
  const makers = {
    gems: {
      balance: async () => ({ available: 70, held: 0, owing: 0 }),
      products: async () => ({ ...BUILT_IN_PRODUCTS }),
    },
  } as unknown as MakerServices;
  const legalApi = { status: answer(legal), setChatReviewConsent: pending } as unknown as LegalApi;
  // An address of one's own is an e-mail sign-in, as the engine counts it.
  const snapshot = signedInSnapshot({
    account: account ?? { email: "ana@rarederuza.test", identities: ["email"], pendingEmail: null },
  });
  return { given: { backend, makers, legal: legalApi } as Partial<AppServices>, snapshot };
}

function Main({ services: s, children }: { services: ReturnType<typeof services>; children: ReactNode }) {
  return (
    <ServicesProvider services={galleryServices(s.given, s.snapshot)}>
      <main className="main-view gallery-workroom-page">{children}</main>
    </ServicesProvider>
  );
}

const state = mainStates(Main);
const sharing = { sharing: true, setSharing: () => {} };
// A store of the sheet's own, so the gallery never touches the page's preferences.
const music = () =>
  new MusicStore({ storage: null, files: { put: pending, remove: async () => {} }, forget: () => {} });
const page = () => <SettingsScreen analytics={sharing} onOpenGems={() => {}} music={music()} />;
// The privacy section alone, under the page's title, so its lower states are in view.
const privacy = () => (
  <div className="settings-page">
    <SectionHeader level={1} title="Settings" />
    <PrivacySection analytics={sharing} />
  </div>
);

const openQuietHours: Step[] = [{ click: "10:00 PM – 8:00 AM" }];

export const SETTINGS_SHEET: ScreenSheetSpec = {
  id: "screen-settings",
  title: "Settings",
  intro: "The settings page: both columns, loading, failing, quiet hours, a pending e-mail sign-in and hidden people.",
  states: [
    state("settings-page", "The page", services({}), page),
    state("settings-loading", "Loading", services({ prefs: "loading", members: "loading", legal: "loading" }), page),
    state("settings-failed", "Nothing loaded", services({ prefs: "failed", members: "failed", legal: "failed" }), page),
    state("settings-quiet-hours", "The quiet-hours dialog", services({}), page, openQuietHours),
    state(
      "settings-email-pending",
      "An Apple account waiting for its e-mail",
      services({
        account: {
          email: "k7x2@privaterelay.appleid.com",
          identities: ["apple"],
          pendingEmail: "ana@rarederuza.test",
        },
      }),
      page,
    ),
    state(
      "settings-email-form",
      "An Apple account without e-mail",
      services({ account: { email: "k7x2@privaterelay.appleid.com", identities: ["apple"], pendingEmail: null } }),
      page,
    ),
    state("settings-hidden", "Hidden people", services({}), privacy),
    state("settings-hidden-none", "Nobody hidden", services({ members: [] }), privacy),
    state("settings-unhide", "Asking before unhiding", services({}), privacy, [{ click: "Unhide Sam" }]),
  ],
};
