// The sign-in gate's chunk: the sign-in screen, the terms consent that a new
// account accepts before it comes in, and the notice of changed terms.

export { SignInScreen } from "./SignInScreen";
export { TermsConsentDialog } from "./TermsConsentDialog";
export { LegalNoticePrompt } from "./LegalNoticePrompt";
