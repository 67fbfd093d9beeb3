// The main window's size follows what it shows: the small sign-in card, the
// wider onboarding stage, or the full app.

import type { AuthState } from "../../shared/snapshot";

export interface WindowSize {
  width: number;
  height: number;
}

export const SIGNED_IN_SIZE: WindowSize = { width: 1120, height: 720 };
export const ONBOARDING_SIZE: WindowSize = { width: 880, height: 600 };
export const SIGN_IN_SIZE: WindowSize = { width: 420, height: 640 };

export function mainWindowSize(auth: AuthState, onboardingShows: boolean): WindowSize {
  if (auth === "signed_in") return SIGNED_IN_SIZE;
  if (auth === "onboarding" || (auth === "signed_out" && onboardingShows)) return ONBOARDING_SIZE;
  return SIGN_IN_SIZE;
}
