// The onboarding flow, the root's `renderOnboarding` slot, loaded as a chunk
// of its own. Until its step screens exist, a new user signs in on the
// sign-in screen, and a signed-in one waits on the boot screen while the
// engine finishes the flow.

import { BootScreen } from "../root/BootScreen";
import { SignInScreen, type SignInHandlers } from "../signIn/SignInScreen";

export function OnboardingFlow({ signedIn, handlers }: { signedIn: boolean; handlers: SignInHandlers }) {
  return signedIn ? <BootScreen /> : <SignInScreen {...handlers} />;
}
