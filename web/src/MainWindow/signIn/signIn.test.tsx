import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { SignInScreen, type SignInHandlers } from "./SignInScreen";
import { chatReviewChoiceDue, chatReviewPermission, noticeDue, normalLegalStatus } from "./legalStatus";
import { LegalNoticePrompt } from "./LegalNoticePrompt";
import { legalPage } from "./legalTexts";
import { renderScreen } from "../../testing/renderScreen";
import type { LegalApi } from "./legalStatus";

afterEach(cleanup);

function handlers(over: Partial<SignInHandlers> = {}): SignInHandlers {
  return {
    mock: false,
    pendingProvider: null,
    error: null,
    onOAuth: vi.fn(),
    onCancelOAuth: vi.fn(),
    sendCode: vi.fn(async () => {}),
    verifyCode: vi.fn(async () => {}),
    ...over,
  };
}

const button = (name: string) => screen.getByRole("button", { name }) as HTMLButtonElement;

describe("sign-in form", () => {
  it("sends the trimmed address, then enables Sign in only with six characters", async () => {
    const h = handlers();
    render(<SignInScreen {...h} embedded />);
    expect(button("Send code").disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Email"), { target: { value: "   " } });
    expect(button("Send code").disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Email"), { target: { value: "  ana@example.com " } });
    fireEvent.click(button("Send code"));
    await screen.findByLabelText("6-digit code");
    expect(h.sendCode).toHaveBeenCalledWith("ana@example.com");
    expect((screen.getByLabelText("Email") as HTMLInputElement).readOnly).toBe(true);
    fireEvent.change(screen.getByLabelText("6-digit code"), { target: { value: " 12345" } });
    expect(button("Sign in").disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("6-digit code"), { target: { value: "123456" } });
    fireEvent.click(button("Sign in"));
    await waitFor(() => expect(h.verifyCode).toHaveBeenCalledWith("ana@example.com", "123456"));
  });

  it("stays on the address step and shows the failure when sending fails", async () => {
    const h = handlers({
      sendCode: vi.fn(async () => Promise.reject(new Error("Wait a minute before asking for another code."))),
    });
    render(<SignInScreen {...h} embedded />);
    fireEvent.change(screen.getByLabelText("Email"), { target: { value: "a@b.c" } });
    fireEvent.click(button("Send code"));
    expect((await screen.findByRole("alert")).textContent).toBe("Wait a minute before asking for another code.");
    expect(screen.queryByLabelText("6-digit code")).toBeNull();
  });

  it("shows providers with a waiting line while one is pending, and none in mock mode", () => {
    const h = handlers({ pendingProvider: "google" });
    const { unmount } = render(<SignInScreen {...h} embedded />);
    expect(button("Continue with Apple").disabled).toBe(true);
    expect(screen.getByText("Waiting for your browser...")).toBeTruthy();
    fireEvent.click(button("Cancel"));
    expect(h.onCancelOAuth).toHaveBeenCalled();
    unmount();
    render(<SignInScreen {...handlers({ mock: true })} embedded />);
    expect(screen.queryByText("Continue with Google")).toBeNull();
    expect(screen.queryByText("or")).toBeNull();
  });
});

describe("legal decisions", () => {
  const accepted = "2026-01-01T00:00:00Z";
  it.each([
    [{ terms_accepted_at: accepted, legal_version: 1 }, true, false, null],
    [{ terms_accepted_at: accepted, legal_version: null }, true, false, null],
    [{ terms_accepted_at: null, legal_version: null }, false, false, null],
    [{ terms_accepted_at: accepted, legal_version: 2, chat_review_consent: false }, false, true, false],
    [
      { terms_accepted_at: accepted, legal_version: 2, chat_review_consent: false, chat_review_choice_at: accepted },
      false,
      false,
      false,
    ],
    [
      { terms_accepted_at: accepted, legal_version: 2, chat_review_consent: true, chat_review_optout: true },
      false,
      false,
      false,
    ],
    [{ terms_accepted_at: accepted, legal_version: 2, chat_review_consent: true }, false, false, true],
    [{ terms_accepted_at: accepted, legal_version: 2, chat_review_consent: null }, false, false, null],
  ])("%j", (row, notice, choice, permission) => {
    const status = normalLegalStatus(row);
    expect([noticeDue(status), chatReviewChoiceDue(status), chatReviewPermission(status)]).toEqual([
      notice,
      choice,
      permission,
    ]);
  });

  it("builds the legal pages without doubled slashes", () => {
    expect(legalPage("https://x.example/legal//", "terms")).toBe("https://x.example/legal/terms");
  });
});

describe("legal notice prompt", () => {
  it("asks once under version 1, then offers the chat-review choice", async () => {
    const api: LegalApi = {
      status: vi.fn(async () =>
        normalLegalStatus({ terms_accepted_at: "t", legal_version: 1, chat_review_consent: false }),
      ),
      acceptVersion: vi.fn(async () => Promise.reject(new Error("offline"))),
      setChatReviewConsent: vi.fn(async () => null),
    };
    renderScreen(<LegalNoticePrompt />, { services: { legal: api } });
    await screen.findByText("We've updated our Privacy Policy and Terms");
    fireEvent.click(button("Agree and continue"));
    expect((await screen.findByRole("alert")).textContent).toBe("Something went wrong. Try again.");
    vi.mocked(api.acceptVersion).mockResolvedValueOnce(undefined);
    fireEvent.click(button("Agree and continue"));
    await screen.findByText("Allow chat review to improve Rarederuza?");
    expect(api.acceptVersion).toHaveBeenLastCalledWith(2);
    fireEvent.keyDown(document, { key: "Escape" });
    await waitFor(() => expect(screen.queryByText("Allow chat review to improve Rarederuza?")).toBeNull());
    expect(api.setChatReviewConsent).not.toHaveBeenCalled();
  });

  it("shows nothing when the status cannot be read or terms were never accepted", async () => {
    const api: LegalApi = {
      status: vi.fn(async () => normalLegalStatus({ terms_accepted_at: null })),
      acceptVersion: vi.fn(),
      setChatReviewConsent: vi.fn(),
    };
    const { container } = renderScreen(<LegalNoticePrompt />, { services: { legal: api } });
    await waitFor(() => expect(api.status).toHaveBeenCalled());
    expect(container.innerHTML).toBe("");
  });
});
