// The main window's root. It makes the services once and hands them to
// everything below, follows the snapshot like every other view, sizes the
// window for what it shows, registers the device and keeps the today lists on
// the current room, and always keeps the update-required gate above everything.

import {
  lazy,
  Suspense,
  useCallback,
  useEffect,
  useMemo,
  useRef,
  useState,
  useSyncExternalStore,
  type ReactNode,
} from "react";
import { setMainSize, isNative } from "../shared/bridge";
import { shell } from "../shared/shell";
import type { ViewSnapshot } from "../shared/snapshot";
import { useSend, useSnapshotSlice } from "../shared/snapshotSlice";
import { mainWindowSize } from "./engine/mainWindowSize";
import { appServices } from "./root/appServices";
import { ServicesProvider, useServices } from "./root/services";
import { chooseScreen } from "./root/screenSelector";
import { createPendingLinks, type PendingLinks } from "./root/pendingLinks";
import { deepLinkSource } from "./deepLinks/deepLinks";
import { UpdateRequiredGate } from "./root/UpdateRequiredGate";
import type { GateUpdates } from "./root/gateSources";
import { useDeviceRegister, useTodayFollow } from "./root/rootDuties";
import { useNotifyDriver } from "./notify/useNotifyDriver";
import { BootScreen } from "./root/BootScreen";
import { LegalNoticePrompt, SignInScreen, TermsConsentDialog, lazyFrame, lazyOnboarding } from "./root/gates";
import type { SignInHandlers } from "./signIn/SignInScreen";
import { ViewLayers } from "../shared/viewLayers";
import { Button } from "../ui/Button";
import { Card } from "../ui/Card";
import { InlineError } from "../ui/States";
import { Toast, ToastRegion } from "../ui/Toast";
import { showToast as showFrameToast } from "./frame/toast";
import "./root/root.css";

/** A link the frame opens: a room, a room or friend invite, or a code. */
export type FrameLink = { kind: string } & Record<string, unknown>;
export type AuthLink = { kind: "auth"; result: "confirmed" | "pending" | null };

/** Where links come from (the deep-link module); every link it has goes to the handler in order. */
export interface LinkSource {
  register(handler: (link: FrameLink | AuthLink) => void): () => void;
}

/** The frame reads the snapshot, the sender and the services from their hooks. */
export interface FrameProps {
  pendingLink: FrameLink | null;
  onLinkDone: () => void;
  /** Whether usage analytics are shared, and the settings page's switch for it. */
  analyticsSharing: boolean;
  setAnalyticsSharing: (on: boolean) => void;
}

export interface MainWindowProps {
  links?: LinkSource;
  updates?: GateUpdates;
  // The slots below are called as plain functions inside the root's render:
  // each returns an element, and any hooks live in that element's component.
  // By default each loads its own chunk (root/gates.tsx).
  /** The signed-in frame. */
  renderFrame?: (props: FrameProps) => ReactNode;
  /** The onboarding flow, before (`signedIn` false) or after sign-in. */
  renderOnboarding?: (props: { signedIn: boolean; handlers: SignInHandlers }) => ReactNode;
  /** A short page message ("Email linked"); by default the frame's toast while it shows, else the root's own. */
  onToast?: (text: string) => void;
}

export const ROOT_TEXTS = {
  heading: "Rarederuza",
  tryAgain: "Try again",
  signOut: "Sign out",
  emailLinked: "Email linked",
  waitingConfirm: "Waiting for the other confirmation",
} as const;

const noLinks: LinkSource = { register: () => () => {} };

function StartupError({ error }: { error: string }) {
  const send = useSend();
  return (
    <main className="root-screen startup-error">
      <Card className="root-card">
        <h1 className="root-wordmark">{ROOT_TEXTS.heading}</h1>
        <InlineError size="sm">{error}</InlineError>
        <div className="root-actions">
          <Button variant="quiet" onClick={() => send({ type: "sign_out" })}>
            {ROOT_TEXTS.signOut}
          </Button>
          <Button variant="primary" onClick={() => send({ type: "retry_verify" })}>
            {ROOT_TEXTS.tryAgain}
          </Button>
        </div>
      </Card>
    </main>
  );
}

/** The frame's slot with the root's analytics sharing choice, which the settings page can change. */
function FrameGate({
  render,
  ...links
}: Pick<FrameProps, "pendingLink" | "onLinkDone"> & { render: (props: FrameProps) => ReactNode }) {
  const { analytics } = useServices();
  const userId = useSnapshotSlice((s) => s.me?.userId ?? null);
  const [sharing, setSharing] = useState(() => analytics.isEnabled());
  const setAnalyticsSharing = useCallback(
    (on: boolean) => {
      analytics.setEnabled(on, userId);
      setSharing(on);
    },
    [analytics, userId],
  );
  return render({ ...links, analyticsSharing: sharing, setAnalyticsSharing });
}

function usePendingLink(queue: PendingLinks<FrameLink>): FrameLink | null {
  return useSyncExternalStore(queue.subscribe, queue.current);
}

// The update banner hosts the update state; it loads apart from the screens.
const UpdateReadyBanner = lazy(() => import("../UpdateReadyBanner/UpdateReadyBanner"));

/** What the root itself shows by: the session state and the sign-in screen's inputs. */
function rootSlice(s: ViewSnapshot) {
  return {
    auth: s.auth,
    mock: s.mock,
    oauthProvider: s.oauthProvider ?? null,
    error: s.error,
    consent: s.consent ?? null,
    onboarding: s.onboarding ?? null,
  };
}

/** What the root's duties follow: the user, the room and who else is at a desk. */
function dutiesSlice(s: ViewSnapshot) {
  return { auth: s.auth, me: s.me, room: s.room, buddies: s.buddies.map(({ userId, isMe }) => ({ userId, isMe })) };
}

export function MainWindow(props: MainWindowProps = {}) {
  const services = useMemo(() => appServices(), []);
  return (
    <ServicesProvider services={services}>
      <MainWindowRoot links={deepLinkSource} {...props} />
    </ServicesProvider>
  );
}

export function MainWindowRoot({
  links = noLinks,
  updates,
  renderFrame = lazyFrame,
  renderOnboarding = lazyOnboarding,
  onToast,
}: MainWindowProps) {
  const services = useServices();
  const send = useSend();
  const snapshot = useSnapshotSlice(rootSlice);
  const duties = useSnapshotSlice(dutiesSlice);
  const queue = useMemo(() => createPendingLinks<FrameLink>(), []);
  const pendingLink = usePendingLink(queue);
  const [toast, setToast] = useState<string | null>(null);
  const screenKind = chooseScreen(snapshot);
  // While the frame shows, its toast host carries the message; the root's
  // own toast is for the signed-out screens.
  const framed = useRef(false);
  framed.current = screenKind === "app";
  const showToast = useCallback(
    (text: string) => {
      if (onToast) onToast(text);
      else if (framed.current) showFrameToast(text);
      else setToast(text);
    },
    [onToast],
  );

  useEffect(
    () =>
      links.register((link) => {
        if (link.kind === "auth") {
          send({ type: "refresh_identities" });
          const result = (link as AuthLink).result;
          if (result === "confirmed") showToast(ROOT_TEXTS.emailLinked);
          else if (result === "pending") showToast(ROOT_TEXTS.waitingConfirm);
        } else {
          queue.push(link as FrameLink);
        }
        if (isNative()) void shell.showMain();
      }),
    [links, queue, showToast, send],
  );

  useEffect(() => {
    if (!toast) return;
    const timer = setTimeout(() => setToast(null), 2000);
    return () => clearTimeout(timer);
  }, [toast]);

  useDeviceRegister(duties, services.registerDevice);
  useTodayFollow(services.today, duties);
  useNotifyDriver();

  const hasOnboarding = snapshot.onboarding != null;
  useEffect(() => {
    const size = mainWindowSize(snapshot.auth, hasOnboarding);
    void setMainSize(size.width, size.height);
  }, [snapshot.auth, hasOnboarding]);

  const handlers: SignInHandlers = {
    mock: snapshot.mock,
    pendingProvider: snapshot.oauthProvider ?? null,
    error: snapshot.error ?? snapshot.onboarding?.error ?? null,
    onOAuth: (provider) => send({ type: "oauth_sign_in", provider }),
    onCancelOAuth: () => send({ type: "oauth_cancel" }),
    sendCode: (email) => services.backend.sendCode(email),
    verifyCode: (email, code) => services.engine.verifyEmailCode(email, code),
  };

  const onLinkDone = useCallback(() => queue.done(), [queue]);

  let screen: ReactNode = null;
  switch (screenKind) {
    case "consent":
      screen = (
        <TermsConsentDialog
          busy={snapshot.consent?.busy ?? false}
          error={snapshot.consent?.error ?? null}
          send={send}
        />
      );
      break;
    case "startup_error":
      screen = <StartupError error={snapshot.error ?? ""} />;
      break;
    case "boot":
      screen = <BootScreen />;
      break;
    case "onboarding_signed_out":
      screen = renderOnboarding({ signedIn: false, handlers });
      break;
    case "sign_in":
      screen = <SignInScreen {...handlers} />;
      break;
    case "onboarding":
      screen = renderOnboarding({ signedIn: true, handlers });
      break;
    case "app":
      screen = (
        <>
          <FrameGate render={renderFrame} pendingLink={pendingLink} onLinkDone={onLinkDone} />
          <LegalNoticePrompt />
        </>
      );
      break;
  }

  return (
    <ViewLayers>
      <div data-testid="main-view" className="main-view" data-auth={snapshot.auth}>
        {screen}
        {toast && (
          <ToastRegion>
            <Toast tone="working">{toast}</Toast>
          </ToastRegion>
        )}
        <Suspense fallback={null}>
          <UpdateReadyBanner variant="main" />
        </Suspense>
        <UpdateRequiredGate client={services.rpc} updates={updates ?? services.updates} />
      </div>
    </ViewLayers>
  );
}
