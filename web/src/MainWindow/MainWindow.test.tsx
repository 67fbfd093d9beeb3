import { act, cleanup, screen } from "@testing-library/react";
import { useEffect } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "../shared/snapshot";
import { renderScreen } from "../testing/renderScreen";
import { MainWindowRoot } from "./MainWindow";
import type { AppServices } from "./root/appServices";
import { noAutomaticUpdates } from "./root/gateSources";
import { useToast } from "./frame/toast";
import { PollScheduler } from "../shared/pollScheduler";
import { fakeFacade } from "../testing/fakeFacade";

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
    // The rail's notifications count.
    backend: fakeFacade().facade,
    scheduler: new PollScheduler(),
  };
}

describe("main window root", () => {
  it("shows the screen the session calls for, from signed in to signed out and back", async () => {
    // The frame and the sign-in screen are lazy chunks: their first import may be slow on a busy machine.
    const lazyLoad = { timeout: 10_000 };
    const view = renderScreen(<MainWindowRoot />, { snapshot: signedIn, services: services() });
    expect((await screen.findByTestId("app-frame", {}, lazyLoad)).dataset.user).toBe("u-1");
    view.publish({ ...DEFAULT_SNAPSHOT, auth: "signed_out" });
    expect(await screen.findByLabelText("Email", {}, lazyLoad)).toBeTruthy();
    expect(screen.queryByTestId("app-frame")).toBeNull();
    view.publish(signedIn);
    expect(await screen.findByTestId("app-frame", {}, lazyLoad)).toBeTruthy();
  }, 30_000);
});

describe("the root's page messages", () => {
  it("go through the frame's toast while it shows, and the root's own on the signed-out screens", async () => {
    let deliver: (link: { kind: "auth"; result: "confirmed" | "pending" | null }) => void = () => {};
    const links = {
      register: (handler: typeof deliver) => {
        deliver = handler;
        return () => {};
      },
    };
    const frameToast = vi.fn();
    const view = renderScreen(
      <MainWindowRoot links={links as never} renderFrame={() => <FrameWithToast onToast={frameToast} />} />,
      { snapshot: signedIn, services: services() },
    );
    await screen.findByTestId("stand-in-frame");
    act(() => deliver({ kind: "auth", result: "confirmed" }));
    expect(frameToast).toHaveBeenCalledWith("Email linked");
    expect(screen.queryByRole("region", { name: "Notifications" })).toBeNull();

    view.publish({ ...DEFAULT_SNAPSHOT, auth: "signed_out" });
    act(() => deliver({ kind: "auth", result: "pending" }));
    expect(frameToast).toHaveBeenCalledTimes(1);
    expect(screen.getByRole("region", { name: "Notifications" }).textContent).toContain(
      "Waiting for the other confirmation",
    );
  });
});

/** A frame that shows only what reaches the frame's toast. */
function FrameWithToast({ onToast }: { onToast: (text: string) => void }) {
  const toast = useToast();
  useEffect(() => {
    if (toast) onToast(toast.text);
  }, [toast, onToast]);
  return <div data-testid="stand-in-frame" />;
}
