import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT } from "../../../shared/snapshot";
import { renderScreen } from "../../../testing/renderScreen";
import type { WorkroomApi } from "../../backend/workroomApi";
import { ProfilePage } from "./ProfileScreen";

afterEach(cleanup);

const SNAPSHOT = {
  ...DEFAULT_SNAPSHOT,
  auth: "signed_in" as const,
  me: { userId: "me", name: "Ana", avatarId: 3, look: null },
};

function profile(profileStats: () => Promise<unknown>) {
  const workroom = {
    profileStats: vi.fn(profileStats),
    myProfile: vi.fn(async () => ({ name: "Ana Lee", profession: "Designer", cover_theme: "space_deck" })),
    workroomProfile: vi.fn(async () => {
      throw new Error("offline");
    }),
  } as unknown as WorkroomApi;
  return renderScreen(<ProfilePage onSettings={() => {}} zone="UTC" />, { snapshot: SNAPSHOT, services: { workroom } });
}

describe("the profile page", () => {
  it("shows a dash in the tiles until the numbers come, and the profile's own name and scene", async () => {
    let answer: (value: unknown) => void = () => {};
    profile(() => new Promise((resolve) => (answer = resolve)));
    expect(screen.getAllByText("–")).toHaveLength(4);
    await act(async () => {});
    expect(screen.getByRole("heading", { name: "Ana Lee" })).toBeTruthy();
    expect(screen.getByText(/^Designer · \d{1,2}:\d{2}[ap]$/)).toBeTruthy();
    expect(document.querySelector(".profile-hero-picture")?.getAttribute("src") ?? "").toContain("space_deck");
    await act(async () =>
      answer({
        helped: 1,
        done_this_week: 4,
        cheers_this_week: 2,
        streak_days: 3,
        recent_rooms: [{ room_id: "r", name: "Studio", theme: "tatami", here_now: [{}] }],
        worked_with: [{ user_id: "b", name: "Ben", avatar_key: "avatar-2", minutes_together: 90 }],
      }),
    );
    expect(screen.queryAllByText("–")).toHaveLength(0);
    expect(screen.getByText("1 here now")).toBeTruthy();
    expect(screen.getByText("1h 30m together")).toBeTruthy();
  });

  it("offers Try again when the numbers fail, and loads them afresh", async () => {
    let fail = true;
    profile(async () => {
      if (fail) throw new Error("offline");
      return { recent_rooms: [], worked_with: [] };
    });
    await act(async () => {});
    expect(screen.getByRole("alert").textContent).toContain("Couldn’t load your stats.");
    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    await act(async () => {});
    expect(screen.getByText("No rooms yet.")).toBeTruthy();
    expect(screen.getByText("Sit down in a room to see who you worked with.")).toBeTruthy();
  });
});
