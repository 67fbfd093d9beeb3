// The main window's gates, each a chunk of its own, so the boot path holds
// the root alone: the sign-in screen with its consent and notice, the
// onboarding flow (the root's `renderOnboarding` slot by default) and the
// signed-in frame (its `renderFrame` slot by default). While a gate's chunk
// loads the boot screen stays; one that cannot be loaded says so and offers
// "Try again".

import { GENERIC_ERROR_TEXT } from "../../shared/backendErrors";
import { InlineError } from "../../ui/States";
import type { FrameProps } from "../MainWindow";
import type { SignInHandlers } from "../signIn/SignInScreen";
import { BootScreen } from "./BootScreen";
import { lazyChunk, type ChunkViews } from "./lazyChunk";

const screenViews: ChunkViews = {
  loading: () => <BootScreen />,
  failed: (retry) => (
    <main className="root-screen startup-error">
      <InlineError onRetry={retry}>{GENERIC_ERROR_TEXT}</InlineError>
    </main>
  ),
};
// The notice sits over the frame: nothing shows while it loads.
const promptViews: ChunkViews = { ...screenViews, loading: () => null };

const signInGate = () => import("../signIn/signInGate");

export const SignInScreen = lazyChunk(() => signInGate().then((m) => m.SignInScreen), screenViews);
export const TermsConsentDialog = lazyChunk(() => signInGate().then((m) => m.TermsConsentDialog), screenViews);
export const LegalNoticePrompt = lazyChunk(() => signInGate().then((m) => m.LegalNoticePrompt), promptViews);

const SignedInFrame = lazyChunk(() => import("../frame/SignedInFrame").then((m) => m.SignedInFrame), screenViews);
const OnboardingFlow = lazyChunk(
  () => import("../screens/onboarding/OnboardingScreen").then((m) => m.OnboardingScreen),
  screenViews,
);

// Slots are called as plain functions in the root's render; each returns an
// element, so the chunk's hooks stay its own.
export const lazyFrame = (props: FrameProps) => <SignedInFrame {...props} />;
export const lazyOnboarding = (props: { signedIn: boolean; handlers: SignInHandlers }) => <OnboardingFlow {...props} />;
