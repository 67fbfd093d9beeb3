import { cleanup, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "../shared/snapshot";
import { renderScreen } from "../testing/renderScreen";
import { MainWindowRoot } from "./MainWindow";
import type { AppServices } from "./root/appServices";
import { noAutomaticUpdates } from "./root/gateSources";

afterEach(cleanup);

const signedIn: ViewSnapshot = {
  ...DEFAULT_SNAPSHOT,
  auth: "signed_in",
  me: { userId: "u-1", name: "Dana", avatarId: 1, look: null },
};

function services(): Partial<AppServices> {
  return {
    registerDevice: vi.fn(async () => {}),
    today: { followRoom: vi.fn(() => () => {}) } as unknown as AppServices["today"],
    rpc: async () => ({ rpc: async () => ({ data: [], error: null }) }),
    updates: noAutomaticUpdates,
    legal: { status: async () => null, acceptVersion: vi.fn(), setChatReviewConsent: vi.fn() },
    invites: {} as AppServices["invites"],
    pendingInvites: {} as AppServices["pendingInvites"],
    analytics: { isEnabled: () => false, setEnabled: vi.fn() },
  };
}

describe("main window root", () => {
  it("shows the screen the session calls for, from signed in to signed out and back", async () => {
    const view = renderScreen(<MainWindowRoot />, { snapshot: signedIn, services: services() });
    expect((await screen.findByTestId("app-frame")).dataset.user).toBe("u-1");
    view.publish({ ...DEFAULT_SNAPSHOT, auth: "signed_out" });
    expect(await screen.findByLabelText("Email")).toBeTruthy();
    expect(screen.queryByTestId("app-frame")).toBeNull();
    view.publish(signedIn);
    expect(await screen.findByTestId("app-frame")).toBeTruthy();
  });
});
