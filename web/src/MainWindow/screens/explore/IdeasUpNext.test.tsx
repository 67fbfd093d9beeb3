import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT } from "../../../shared/snapshot";
import { renderScreen } from "../../../testing/renderScreen";
import type { BackendFacade } from "../../backend/backendFacade";
import type { WorkroomApi } from "../../backend/workroomApi";
import { IdeasBoard } from "./IdeasBoard";
import { UpNext } from "./UpNext";

afterEach(() => cleanup());

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

describe("voting on an idea", () => {
  it("shows the vote at once, then the server's count; a failure says so and reloads", async () => {
    const rows = [
      {
        id: "i1",
        title: "Sounds",
        body: "A chime",
        status: "open",
        vote_count: 0,
        i_voted: false,
        created_at: "2027-01-01T00:00:00Z",
      },
    ];
    const answers = [deferred<unknown>(), deferred<unknown>()];
    const featureRequests = vi.fn(async () => rows);
    const workroom = {
      featureRequests,
      myIdeaUpdates: async () => [],
      toggleVote: vi.fn(() => answers.shift()!.promise),
    };
    const pending = [...answers];
    renderScreen(<IdeasBoard onFeedback={() => {}} />, {
      snapshot: DEFAULT_SNAPSHOT,
      services: { workroom: workroom as unknown as WorkroomApi },
    });
    fireEvent.click(await screen.findByRole("button", { name: "Vote, 0 votes" }));
    expect(screen.getByRole("button", { name: "Remove your vote, 1 vote" })).toBeTruthy();
    await act(async () => pending[0]!.resolve({ id: "i1", vote_count: 5, i_voted: true }));
    expect(screen.getByRole("button", { name: "Remove your vote, 5 votes" })).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Remove your vote, 5 votes" }));
    expect(screen.getByRole("button", { name: "Vote, 4 votes" })).toBeTruthy();
    await act(async () => pending[1]!.reject(new Error("offline")));
    expect(screen.getByRole("alert").textContent).toBe("We couldn't save your vote. Try again.");
    expect(featureRequests).toHaveBeenCalledTimes(2);
    expect(await screen.findByRole("button", { name: "Vote, 0 votes" })).toBeTruthy();
  });
});

describe("a session reminder", () => {
  it("flips at once, holds the row while it saves, and flips back on failure", async () => {
    const call = deferred<void>();
    const rsvp = vi.fn(() => call.promise);
    const session = {
      sessionId: "s1",
      roomId: "r1",
      title: "Sprint",
      houseTopic: "writing",
      tableNo: 1,
      startsAt: new Date(Date.now() + 90 * 60_000).toISOString(),
      forDate: "2027-01-13",
      minutes: 50,
      inProgress: false,
      rsvped: false,
    };
    const backend = { listUpcomingSessions: async () => [session], rsvpSession: rsvp };
    renderScreen(<UpNext rooms={[]} searching={false} />, {
      snapshot: DEFAULT_SNAPSHOT,
      services: { backend: backend as unknown as BackendFacade },
    });
    fireEvent.click(await screen.findByRole("button", { description: "Remind me about Sprint" }));
    const on = screen.getByRole("button", { description: "Remove reminder for Sprint" }) as HTMLButtonElement;
    expect([on.textContent, on.disabled]).toEqual(["Reminder on", true]);
    fireEvent.click(on);
    expect(rsvp).toHaveBeenCalledTimes(1);
    await act(async () => call.reject(new Error("That session isn't on anymore.")));
    expect(screen.getByRole("button", { description: "Remind me about Sprint" })).toBeTruthy();
    expect(screen.getByRole("alert").textContent).toBe("That session isn't on anymore.");
  });
});
