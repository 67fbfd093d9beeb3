// When the sign-in form's buttons may be pressed.

export const CODE_LENGTH = 6;

export function canSendCode(email: string, busy: boolean): boolean {
  return !busy && email.trim() !== "";
}

export function canVerifyCode(code: string, busy: boolean): boolean {
  return !busy && code.trim().length >= CODE_LENGTH;
}
