import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { BackendError } from "../../../shared/backendErrors";
import { renderScreen } from "../../../testing/renderScreen";
import type { ForYouItem } from "../../backend/records";
import type { AppServices } from "../../root/appServices";
import { ForYouCard, type ForYouActions } from "./SideCards";
import type { SideDataState } from "./sideData";

afterEach(cleanup);

const stuck: ForYouItem = {
  kind: "stuck",
  roomId: "r1",
  roomName: "Night Owls",
  actorId: "cy",
  actorName: "Cyrus",
  body: "the CI fails",
  at: "2026-12-27T10:00:00Z",
};

const ready = (patch: Partial<Extract<SideDataState, { phase: "ready" }>> = {}): SideDataState => ({
  phase: "ready",
  forYou: [],
  recent: [],
  looks: {},
  requests: [],
  ideaUpdates: [],
  ...patch,
});

function renderCard(state: SideDataState, decide: (id: string, approve: boolean) => Promise<void> = async () => {}) {
  const actions: ForYouActions = { openStuck: vi.fn(), openChatOf: vi.fn(), openIdeas: vi.fn() };
  const reload = vi.fn();
  renderScreen(<ForYouCard state={state} roomName="Night Owls" reload={reload} actions={actions} />, {
    services: { backend: { decideJoinRequest: vi.fn(decide) } as unknown as AppServices["backend"] },
  });
  return { actions, reload, card: () => within(screen.getByRole("region", { name: "For you" })) };
}

const SAM = {
  requestId: "jr1",
  userId: "sam",
  name: "Sam",
  profession: "Illustrator",
  avatarId: 9,
  note: null,
  createdAt: null,
};

describe("For you", () => {
  it("shows its loading skeleton by name", () => {
    const { card } = renderCard({ phase: "loading" });
    expect(card().getByRole("status", { name: "Loading..." })).toBeTruthy();
  });

  it.each<[string, SideDataState, string]>([
    ["failed", { phase: "failed" }, "Could not load this. Try again soon."],
    ["empty", ready(), "Nothing needs you right now."],
  ])("says when %s", (_name, state, line) => {
    const { card } = renderCard(state);
    expect(card().getByText(line)).toBeTruthy();
  });

  it("offers Help only on someone stuck, and it opens their stuck chat", () => {
    const mention: ForYouItem = { ...stuck, kind: "mention", actorName: "Bo", body: "@Ana hi" };
    const { actions, card } = renderCard(ready({ forYou: [stuck, mention] }));
    expect(
      card()
        .getAllByRole("button", { name: /^Help/ })
        .map((b) => b.getAttribute("aria-label")),
    ).toEqual(["Help Cyrus is stuck"]);
    fireEvent.click(card().getByRole("button", { name: "Help Cyrus is stuck" }));
    expect(actions.openStuck).toHaveBeenCalledWith(stuck);
    fireEvent.click(card().getByText("Bo mentioned you"));
    expect(actions.openChatOf).toHaveBeenCalledWith(mention);
  });

  it("hides a join request at once and reloads once it is decided", async () => {
    let settle!: () => void;
    const { reload, card } = renderCard(ready({ requests: [SAM] }), () => new Promise<void>((done) => (settle = done)));
    fireEvent.click(card().getByRole("button", { name: "Approve" }));
    expect(card().queryByText("Sam · Illustrator")).toBeNull();
    expect(reload).not.toHaveBeenCalled();
    await act(async () => settle());
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it("brings a join request back with the error when deciding fails", async () => {
    const { reload, card } = renderCard(ready({ requests: [SAM] }), () =>
      Promise.reject(new BackendError("not_room_starter", "Only the room's starter can do that.")),
    );
    await act(async () => void fireEvent.click(card().getByRole("button", { name: "Decline" })));
    expect(card().getByText("Sam · Illustrator")).toBeTruthy();
    expect(card().getByText("Only the room's starter can do that.")).toBeTruthy();
    expect(reload).not.toHaveBeenCalled();
  });
});
