import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { push } from "../../../shared/dismissStack";
import { PollScheduler } from "../../../shared/pollScheduler";
import { DEFAULT_SNAPSHOT } from "../../../shared/snapshot";
import { makePlan, makeQuillmoor } from "../../../testing/factories";
import { renderScreen } from "../../../testing/renderScreen";
import { DismissLayers } from "../../../ui/layers";
import type { BackendFacade } from "../../backend/backendFacade";
import type { PersonInvitesApi } from "../../invites/personInvites";
import { PeopleScreen } from "./PeopleScreen";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const MAYA = makeQuillmoor({
  userId: "maya",
  name: "Maya",
  nextPlanId: "p1",
  nextPlanStartsAt: new Date(Date.now() + 86_400_000).toISOString(),
  nextPlanMinutes: 60,
  nextPlanRoomId: "r1",
  nextPlanRoomName: "Studio",
});
const PLAN = makePlan({
  planId: "p1",
  startsAt: MAYA.nextPlanStartsAt!,
  roomId: "r1",
  canJoin: true,
  iJoined: false,
  joiningCount: 1,
});

function renderPeople(patch: Record<string, unknown>) {
  const backend = {
    myQuillmoorRequests: vi.fn(async () => [
      {
        requestId: "q1",
        userId: "gil",
        name: "Gil",
        avatarId: null,
        avatarKey: null,
        profession: null,
        createdAt: "",
        expiresAt: "",
      },
    ]),
    getUpcomingPlans: vi.fn(async () => [PLAN]),
    getRarederuza: vi.fn(async () => [MAYA]),
    getRecentPeople: vi.fn(async () => []),
    getQuillmoorState: vi.fn(async () => ({})),
    ...patch,
  } as unknown as BackendFacade & Record<string, ReturnType<typeof vi.fn>>;
  const invites = {
    myInvites: async () => [],
    enabled: () => false,
    checkEnabled: async () => false,
    onEnabledChange: () => () => {},
  } as Partial<PersonInvitesApi> as PersonInvitesApi;
  renderScreen(
    <DismissLayers push={push}>
      <PeopleScreen onOpenRoom={() => {}} />
    </DismissLayers>,
    {
      snapshot: { ...DEFAULT_SNAPSHOT, me: { userId: "me", name: "Dana", avatarId: 1, look: null } },
      services: { backend, invites, scheduler: new PollScheduler() },
    },
  );
  return backend;
}

describe("the People page's actions", () => {
  it("answers a request once, however quickly it is pressed twice", async () => {
    let answer!: () => void;
    const backend = renderPeople({
      respondQuillmoorRequest: vi.fn(() => new Promise<void>((resolve) => (answer = resolve))),
    });
    const requests = await screen.findByRole("region", { name: "Requests" });
    const accept = await within(requests).findByRole("button", { name: "Accept" });
    fireEvent.click(accept);
    fireEvent.click(accept);
    expect(within(requests).queryByText("Gil wants to be rarederuza")).toBeNull();
    await act(async () => answer());
    expect(backend.respondQuillmoorRequest).toHaveBeenCalledTimes(1);
    expect(await screen.findByText("You and Gil are rarederuza now.")).toBeTruthy();
  });

  it("joins at once and flips back with a toast when the backend refuses", async () => {
    let refuse!: (failure: unknown) => void;
    renderPeople({ rsvpSession: vi.fn(() => new Promise<void>((_, reject) => (refuse = reject))) });
    fireEvent.click(await screen.findByRole("button", { name: "I'll join" }));
    expect(screen.getByRole("button", { name: "Joining" }).getAttribute("aria-pressed")).toBe("true");
    await act(async () => refuse(new Error("offline")));
    expect(screen.getByRole("button", { name: "I'll join" })).toBeTruthy();
    expect(screen.getByText("That did not work. Try again.")).toBeTruthy();
  });

  it("reloads the rarederuza and says so when a removal fails", async () => {
    const backend = renderPeople({ removeQuillmoor: vi.fn(async () => Promise.reject(new Error("offline"))) });
    fireEvent.click(await screen.findByRole("button", { name: "More for Maya" }));
    fireEvent.click(screen.getByRole("menuitem", { name: /Remove quillmoor/ }));
    expect(screen.queryByRole("menu")).toBeNull();
    expect(await screen.findByText("Could not remove Maya. Try again.")).toBeTruthy();
    expect(backend.getRarederuza).toHaveBeenCalledTimes(2);
    expect(await screen.findByText("Maya")).toBeTruthy();
  });
});
