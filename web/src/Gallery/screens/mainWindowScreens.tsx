// The main window's built screens before the signed-in frame: sign-in with
// its invite box, the consent dialog, the changed-terms notice with the
// chat-review question, and the update-required gate.

import { PersonInviteError } from "../../MainWindow/invites/personInviteError";
import type { InvitePreview } from "../../MainWindow/invites/inviteRecords";
import type { AppServices } from "../../MainWindow/root/appServices";
import type { GateUpdateState, GateUpdates } from "../../MainWindow/root/gateSources";
import { ServicesProvider } from "../../MainWindow/root/services";
import { GateDialog } from "../../MainWindow/root/UpdateRequiredGate";
import { normalLegalStatus, type LegalApi } from "../../MainWindow/signIn/legalStatus";
import { LegalNoticePrompt } from "../../MainWindow/signIn/LegalNoticePrompt";
import { SignInScreen, type SignInHandlers } from "../../MainWindow/signIn/SignInScreen";
import { TermsConsentDialog } from "../../MainWindow/signIn/TermsConsentDialog";
import { galleryServices, noPendingInvites, pending, preview, signInHandlers } from "./fixtures";
import { MAIN_SIGN_IN_SIZE, type ScreenSheetSpec, type ScreenState, type Step } from "./screenState";
import "../../MainWindow/root/root.css";

const signIn = signInHandlers;

function Main({ services = {}, children }: { services?: Partial<AppServices>; children: React.ReactNode }) {
  return (
    <ServicesProvider services={galleryServices({ pendingInvites: noPendingInvites, ...services })}>
      <div className="main-view">{children}</div>
    </ServicesProvider>
  );
}

function signInState(id: string, title: string, handlers: SignInHandlers, steps?: Step[]): ScreenState {
  return {
    id: `sign-in-${id}`,
    title,
    view: "main",
    size: MAIN_SIGN_IN_SIZE,
    render: () => (
      <Main>
        <SignInScreen {...handlers} />
      </Main>
    ),
    steps,
  };
}

const EMAIL = "ana@rarederuza.test";
const askForCode: Step[] = [{ fill: "Email", value: EMAIL }, { click: "Send code" }];

const SIGN_IN: ScreenSheetSpec = {
  id: "screen-sign-in",
  title: "Sign-in",
  intro: "Both steps of the e-mail code, the browser hand-off, busy calls and their errors.",
  states: [
    signInState("email", "E-mail step", signIn()),
    signInState("sending", "Sending the code", signIn({ sendCode: pending }), askForCode),
    signInState(
      "send-failed",
      "The code could not be sent",
      signIn({ sendCode: async () => Promise.reject(new Error("Wait a minute before asking for another code.")) }),
      askForCode,
    ),
    signInState("code", "Code step", signIn(), [
      ...askForCode,
      { wait: "input[autocomplete=one-time-code]" },
      { fill: "6-digit code", value: "4821" },
    ]),
    signInState("verifying", "Signing in", signIn(), [
      ...askForCode,
      { wait: "input[autocomplete=one-time-code]" },
      { fill: "6-digit code", value: "482193" },
      { click: "Sign in" },
    ]),
    signInState(
      "wrong-code",
      "A wrong code",
      signIn({ verifyCode: async () => Promise.reject(new Error("That code is not right. Check it and try again.")) }),
      [
        ...askForCode,
        { wait: "input[autocomplete=one-time-code]" },
        { fill: "6-digit code", value: "482193" },
        { click: "Sign in" },
      ],
    ),
    signInState("browser", "Waiting for the browser", signIn({ pendingProvider: "google" })),
    signInState(
      "sign-in-error",
      "A sign-in that failed",
      signIn({ error: "Sign-in with Google did not finish. Try again." }),
    ),
  ],
};

function inviteState(id: string, title: string, answer: () => Promise<InvitePreview>, value?: string): ScreenState {
  return {
    id: `invite-${id}`,
    title,
    view: "main",
    size: MAIN_SIGN_IN_SIZE,
    render: () => (
      <Main services={{ invites: { preview: answer } as unknown as AppServices["invites"] }}>
        <SignInScreen {...signIn()} />
      </Main>
    ),
    steps: value ? [{ fill: "Invite link or code", value }, { click: "Continue" }] : undefined,
  };
}

// The program's own link form, which every build recognises.
const TOKEN = `${"Q".repeat(20)}r_-7${"s".repeat(19)}`;
const FRIEND_LINK = `rarederuza://d/${TOKEN}`;
const ROOM_LINK = `rarederuza://i/${TOKEN}`;

const INVITES: ScreenSheetSpec = {
  id: "screen-invite",
  title: "Have an invite?",
  intro: "The invite box under the sign-in card, with each answer it gives.",
  states: [
    inviteState("not-an-invite", "Not an invite", pending, "hello there"),
    inviteState("checking", "Checking a friend's link", pending, FRIEND_LINK),
    inviteState("gone", "An invite no longer open", async () => preview({ status: "expired" }), FRIEND_LINK),
    inviteState("offline", "Offline", async () => Promise.reject(new PersonInviteError("network")), FRIEND_LINK),
    inviteState(
      "friend",
      "A friend's invite",
      async () => preview({ pickedStart: "2026-03-12T15:00:00Z" }),
      FRIEND_LINK,
    ),
    inviteState("room-saved", "A room invite, saved", pending, ROOM_LINK),
    inviteState("code-saved", "A code, saved", pending, "k7m-q2p"),
  ],
};

function dialogState(id: string, title: string, render: () => React.ReactNode, steps?: Step[]): ScreenState {
  return { id, title, view: "main", size: MAIN_SIGN_IN_SIZE, render: () => <Main>{render()}</Main>, steps };
}

function legal(status: Parameters<typeof normalLegalStatus>[0], accept: () => Promise<void> = pending): LegalApi {
  return {
    status: async () => normalLegalStatus(status),
    acceptVersion: accept,
    setChatReviewConsent: pending,
  };
}

function legalState(id: string, title: string, api: LegalApi, steps?: Step[]): ScreenState {
  return {
    id,
    title,
    view: "main",
    size: { width: 1120, height: 720 },
    render: () => (
      <Main services={{ legal: api }}>
        <LegalNoticePrompt />
      </Main>
    ),
    steps,
  };
}

const ACCEPTED = "2026-01-04T09:00:00Z";

const LEGAL: ScreenSheetSpec = {
  id: "screen-legal",
  title: "Consent and legal notices",
  intro: "The terms a new account agrees to, the notice of changed terms, and the chat-review question.",
  states: [
    dialogState("consent", "Consent", () => <TermsConsentDialog busy={false} error={null} send={() => {}} />),
    dialogState("consent-saving", "Consent, saving", () => <TermsConsentDialog busy error={null} send={() => {}} />),
    dialogState("consent-error", "Consent, not saved", () => (
      <TermsConsentDialog busy={false} error="Something went wrong. Try again." send={() => {}} />
    )),
    legalState("legal-notice", "Changed terms", legal({ terms_accepted_at: ACCEPTED, legal_version: 1 })),
    legalState(
      "legal-notice-error",
      "Changed terms, not saved",
      legal({ terms_accepted_at: ACCEPTED, legal_version: 1 }, async () => Promise.reject(new Error("offline"))),
      [{ click: "Agree and continue" }],
    ),
    legalState(
      "chat-review",
      "The chat-review question",
      legal({ terms_accepted_at: ACCEPTED, legal_version: 2, chat_review_consent: false }),
    ),
  ],
};

function gateUpdates(state: GateUpdateState, installs = false): GateUpdates {
  return { current: () => state, subscribe: () => () => {}, installAndRestart: async () => installs };
}

function gateState(id: string, title: string, updates: GateUpdates, steps?: Step[]): ScreenState {
  return dialogState(
    id,
    title,
    () => <GateDialog downloadUrl="https://rarederuza.example/download" updates={updates} />,
    steps,
  );
}

const GATE: ScreenSheetSpec = {
  id: "screen-update-gate",
  title: "Update required",
  intro: "The gate over the whole window while the backend no longer lets this version connect.",
  states: [
    gateState("gate", "Ready to install", gateUpdates({ phase: "idle", percent: null })),
    gateState("gate-downloading", "Downloading", gateUpdates({ phase: "downloading", percent: 42 })),
    gateState("gate-failed", "The automatic update failed", gateUpdates({ phase: "idle", percent: null }), [
      { click: "Install and restart" },
    ]),
  ],
};

export const MAIN_WINDOW_SHEETS: readonly ScreenSheetSpec[] = [SIGN_IN, INVITES, LEGAL, GATE];
