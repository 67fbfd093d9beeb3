import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { ThreadsApi } from "../../../shared/threads/threadsApi";
import { renderScreen } from "../../../testing/renderScreen";
import type { BackendFacade } from "../../backend/backendFacade";
import type { HelpRow, WinRow } from "./homeRules";
import { NeedsHelpCard, WinsCard } from "./HomeColumns";

const NOW = Date.parse("2026-12-27T12:00:00Z");

afterEach(cleanup);

function deferred() {
  let resolve!: () => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const win: WinRow = {
  id: "w1",
  userId: "kim",
  name: "Kim",
  avatarId: 1,
  look: null,
  roomId: "a",
  roomName: "Greenhouse",
  text: "Shipped the beta",
  at: "2026-12-27T11:00:00Z",
  cheers: 2,
  cheeredByMe: false,
};

describe("wins to cheer", () => {
  it("counts a cheer at once and returns to the earlier count when it fails", async () => {
    const call = deferred();
    const backend = { cheerItem: vi.fn(() => call.promise), uncheerItem: vi.fn() } as unknown as BackendFacade;
    renderScreen(<WinsCard wins={[win]} loaded now={NOW} />, { services: { backend } });
    fireEvent.click(screen.getByRole("button", { name: "🎉 Cheer" }));
    expect(screen.getByText("Greenhouse · 1h ago · 3 cheers")).toBeTruthy();
    expect(backend.cheerItem).toHaveBeenCalledWith("w1", "a");
    await act(async () => {
      call.reject(new Error("offline"));
      await call.promise.catch(() => {});
    });
    expect(screen.getByText("Greenhouse · 1h ago · 2 cheers")).toBeTruthy();
    expect(screen.getByRole("button", { name: "🎉 Cheer" }).getAttribute("aria-pressed")).toBe("false");
  });

  it("cheered twice quickly ends on the last choice, even when the first call fails late", async () => {
    const cheer = deferred();
    const backend = {
      cheerItem: vi.fn(() => cheer.promise),
      uncheerItem: vi.fn(async () => {}),
    } as unknown as BackendFacade;
    renderScreen(<WinsCard wins={[{ ...win, cheers: 0 }]} loaded now={NOW} />, { services: { backend } });
    fireEvent.click(screen.getByRole("button", { name: "🎉 Cheer" }));
    fireEvent.click(screen.getByRole("button", { name: "🎉 Cheered" }));
    expect(backend.uncheerItem).toHaveBeenCalledWith("w1");
    await act(async () => {
      cheer.reject(new Error("late"));
      await cheer.promise.catch(() => {});
    });
    expect(screen.getByText("Greenhouse · 1h ago · 0 cheers")).toBeTruthy();
    expect(screen.getByRole("button", { name: "🎉 Cheer" })).toBeTruthy();
  });

  it("asks for a first win when there are none", () => {
    renderScreen(<WinsCard wins={[]} loaded now={NOW} />, { services: { backend: {} as BackendFacade } });
    expect(screen.getByText("No wins yet today. Finish something on your list and yours is first.")).toBeTruthy();
  });
});

const help: HelpRow = {
  userId: "leo",
  name: "Leo",
  avatarId: 1,
  look: null,
  roomId: "a",
  roomName: "Greenhouse",
  text: "The build",
  note: "webpack again",
  at: "2026-12-27T11:50:00Z",
};

function helpCard(threads: Partial<ThreadsApi>, seated: boolean) {
  const onSit = vi.fn();
  const view = renderScreen(
    <NeedsHelpCard
      rows={[help]}
      loaded
      meId="me"
      seated={seated}
      sittingIn={null}
      busy={false}
      now={NOW}
      nameOf={(id) => (id === "leo" ? "Leo" : null)}
      lookOf={() => ({ look: null, avatarId: 1 })}
      onOpen={vi.fn()}
      onSit={onSit}
    />,
    { services: { threads: threads as ThreadsApi } },
  );
  return { ...view, onSit };
}

const thread = { id: "t1", roomId: "a", userId: "leo", stuckSince: "", solvedAt: null, closedAt: null };

describe("needs help", () => {
  it("shows the reply at once, and on failure takes it back with the text in the field", async () => {
    const sent = deferred();
    const threads = {
      listStuckThreads: vi.fn(async () => [{ ...thread, id: "t0", roomId: "b" }, thread]),
      listStuckThread: vi.fn(async () => [
        {
          id: "m1",
          authorId: "leo",
          kind: "chat" as const,
          systemEvent: null,
          body: "Any ideas?",
          createdAt: "2026-12-27T11:55:00Z",
        },
      ]),
      sendStuckMessage: vi.fn(() => sent.promise.then(() => ({}) as never)),
    };
    helpCard(threads, true);
    expect(screen.getByText("Leo · The build")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Help" }));
    await screen.findByText("Any ideas?");
    expect(threads.listStuckThread).toHaveBeenCalledWith("t1");
    const field = screen.getByRole("textbox", { name: "Reply to Leo" });
    fireEvent.change(field, { target: { value: "Try clearing the cache" } });
    fireEvent.submit(field.closest("form")!);
    expect(screen.getByText("Try clearing the cache")).toBeTruthy();
    expect((field as HTMLInputElement).value).toBe("");
    await act(async () => {
      sent.reject(new Error("offline"));
      await sent.promise.catch(() => {});
    });
    expect(screen.queryByText("Try clearing the cache")).toBeNull();
    expect((field as HTMLInputElement).value).toBe("Try clearing the cache");
    expect(screen.getByRole("alert").textContent).toBe("That reply did not send. Try again.");
  });

  it("offers to sit down in the person's room when the user is not at a desk, or the room without a thread", async () => {
    const { onSit } = helpCard(
      { listStuckThreads: vi.fn(async () => [thread]), listStuckThread: vi.fn(async () => []) },
      false,
    );
    fireEvent.click(screen.getByRole("button", { name: "Help" }));
    fireEvent.click(await screen.findByRole("button", { name: "Sit down to help" }));
    expect(onSit).toHaveBeenCalledWith("a");
    expect(screen.getByText("You’ll sit in Greenhouse.")).toBeTruthy();
  });

  it("points to the room when the person has no open thread", async () => {
    helpCard({ listStuckThreads: vi.fn(async () => [{ ...thread, solvedAt: "2026-12-27T11:00:00Z" }]) }, true);
    fireEvent.click(screen.getByRole("button", { name: "Help" }));
    await screen.findByText("The thread is in Greenhouse.");
    expect(screen.getByRole("button", { name: "Go to room" })).toBeTruthy();
  });
});
