// Which screen the main window shows for a snapshot.

import type { AppSnapshot } from "../../shared/snapshot";

export type ScreenKind =
  "consent" | "startup_error" | "boot" | "onboarding_signed_out" | "sign_in" | "onboarding" | "app" | "none";

export function chooseScreen(snapshot: Pick<AppSnapshot, "auth" | "consent" | "error" | "onboarding">): ScreenKind {
  switch (snapshot.auth) {
    case "loading":
      if (snapshot.consent) return "consent";
      if (snapshot.error) return "startup_error";
      return "boot";
    case "signed_out":
      return snapshot.onboarding ? "onboarding_signed_out" : "sign_in";
    case "onboarding":
      return snapshot.onboarding ? "onboarding" : "boot";
    case "signed_in":
      return "app";
    default:
      return "none";
  }
}
