import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { hiddenAuthors } from "../../../shared/hiddenAuthors";
import { DEFAULT_SNAPSHOT } from "../../../shared/snapshot";
import type { TodayStore } from "../../../shared/today/todayStore";
import { renderScreen } from "../../../testing/renderScreen";
import type { BackendFacade } from "../../backend/backendFacade";
import type { WorkroomApi } from "../../backend/workroomApi";
import { PersonCard } from "./PersonCard";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const SNAPSHOT = {
  ...DEFAULT_SNAPSHOT,
  auth: "signed_in" as const,
  me: { userId: "me", name: "Ana", avatarId: 3, look: null },
};
const HINT = { userId: "maya", name: "Maya", avatarId: 2, look: null };
const fail = async () => {
  throw new Error("offline");
};

function today(): TodayStore {
  return {
    version: 0,
    subscribe: () => () => {},
    mine: () => ({ userId: "me", items: [] }),
    of: () => undefined,
    reloadOther: async () => {},
    cheer: async () => {},
  } as unknown as TodayStore;
}

function card(backend: Partial<Record<keyof BackendFacade, unknown>>) {
  const all = {
    listRoomPeople: fail,
    listWorkroomProfiles: fail,
    personHistory: fail,
    listMyRooms: fail,
    listRoomMates: fail,
    getQuillmoorState: fail,
    getRarederuza: fail,
    myQuillmoorRequests: fail,
    ...backend,
  };
  return renderScreen(<PersonCard hint={HINT} version={0} />, {
    snapshot: SNAPSHOT,
    services: {
      backend: all as unknown as BackendFacade,
      workroom: { profileStats: fail } as unknown as WorkroomApi,
      today: today(),
    },
  });
}

const linked = {
  getQuillmoorState: async () => ({ maya: "quillmoor" }),
  getRarederuza: async () => [{ userId: "maya", since: "2027-01-05T10:00:00Z", muted: true }],
};

describe("the person card", () => {
  it("never fails as a whole: every source failing leaves the hint and the defaults", async () => {
    card({});
    expect(screen.getByText("Loading...")).toBeTruthy();
    await act(async () => {});
    expect(screen.getByRole("dialog", { name: "About Maya" })).toBeTruthy();
    expect(screen.getByText("No check-in yet today")).toBeTruthy();
    expect(screen.getByText("Not in yet")).toBeTruthy();
    // No shared room and not here: the explanation, but nothing to press.
    expect(screen.getByText("Maya gets a request and can accept or ignore it.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Add as quillmoor" })).toBeNull();
  });

  it("removes at once and puts the link back, since and mute, on Undo", async () => {
    const removeQuillmoor = vi.fn(async () => {});
    const undoRemoveQuillmoor = vi.fn(async () => {});
    card({ ...linked, removeQuillmoor, undoRemoveQuillmoor });
    await act(async () => {});
    const since = screen.getByText(/^since /).textContent;
    fireEvent.click(screen.getByRole("button", { name: "More for Maya" }));
    fireEvent.click(screen.getByRole("button", { name: "Remove quillmoor" }));
    expect(screen.queryByText("RAREDERUZA")).toBeNull();
    await act(async () => {});
    expect(screen.getByText("Maya is no longer a quillmoor")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Undo" }));
    await act(async () => {});
    expect(undoRemoveQuillmoor).toHaveBeenCalledWith("maya");
    expect(screen.getByText(since!)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "More for Maya" }));
    expect((screen.getByRole("switch", { name: "Mute heads-ups" }) as HTMLInputElement).checked).toBe(true);
  });

  it("rolls a failed removal back and says so; its toast goes after 4 s", async () => {
    card({ ...linked, removeQuillmoor: fail });
    await act(async () => {});
    vi.useFakeTimers();
    fireEvent.click(screen.getByRole("button", { name: "More for Maya" }));
    fireEvent.click(screen.getByRole("button", { name: "Remove quillmoor" }));
    await act(async () => {});
    expect(screen.getByText("RAREDERUZA")).toBeTruthy();
    expect(screen.getByText("Could not remove. Try again.")).toBeTruthy();
    act(() => vi.advanceTimersByTime(3_900));
    expect(screen.queryByText("Could not remove. Try again.")).toBeTruthy();
    act(() => vi.advanceTimersByTime(200));
    expect(screen.queryByText("Could not remove. Try again.")).toBeNull();
  });

  it("flips the mute switch back when saving it fails", async () => {
    card({ ...linked, setQuillmoorMuted: fail });
    await act(async () => {});
    fireEvent.click(screen.getByRole("button", { name: "More for Maya" }));
    const mute = screen.getByRole("switch", { name: "Mute heads-ups" }) as HTMLInputElement;
    fireEvent.click(mute);
    await act(async () => {});
    expect(mute.checked).toBe(true);
    expect(screen.getByText("offline")).toBeTruthy();
  });

  it("hiding also hides the person's lines in this page at once", async () => {
    const hidePerson = vi.fn(async () => {});
    card({ hidePerson });
    await act(async () => {});
    fireEvent.click(screen.getByRole("button", { name: "Hide Maya" }));
    fireEvent.click(screen.getByRole("button", { name: "Hide Maya from my room" }));
    await act(async () => {});
    expect(hidePerson).toHaveBeenCalledWith("maya");
    expect(hiddenAuthors.has("maya")).toBe(true);
    expect(screen.getByText("Maya is hidden for you")).toBeTruthy();
  });
});
