import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderScreen } from "../../../testing/renderScreen";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "../../../shared/snapshot";
import { setGemBalance } from "../../gems/gemBalance";
import { readJob, type GenJob, type GenJobsApi } from "../../makers/genJobs";
import type { MakerServices } from "../../makers/makerServices";
import { CharacterMaker, ItemMaker, RoomMaker, itemGate } from "./MakerByProduct";

const ROOM = "room-1";
const SNAPSHOT: ViewSnapshot = {
  ...DEFAULT_SNAPSHOT,
  room: { id: ROOM, name: "Studio", seatCount: 5, theme: "tatami" },
  rooms: [
    {
      id: ROOM,
      name: "Studio",
      theme: "tatami",
      here: 1,
      members: 2,
      active: true,
      startedByMe: false,
      unread: 0,
      chatMuted: false,
    },
  ],
};

const job = (fields: Record<string, unknown>): GenJob =>
  readJob({
    id: "j1",
    kind: "room_art",
    status: "preview",
    step: "preview",
    input: { source: "style", style_key: "garden" },
    room_id: ROOM,
    created_at: "2026-12-27T10:00:00Z",
    updated_at: "u",
    redraws: 0,
    preview: { files: {}, meta: {} },
    ...fields,
  })!;

function fakeServices(over: Partial<GenJobsApi> = {}, rest: Partial<MakerServices> = {}) {
  const watchers: ((j: GenJob) => void)[] = [];
  const jobs: GenJobsApi = {
    start: vi.fn(async () => "j1"),
    uploadPhoto: vi.fn(async () => "path"),
    submit: vi.fn(async () => {}),
    keep: vi.fn(async () => {}),
    redraw: vi.fn(async () => {}),
    leave: vi.fn(async () => {}),
    consent: vi.fn(async () => {}),
    activeJob: vi.fn(async () => null),
    jobById: vi.fn(async () => null),
    watch: vi.fn((_id, onChange) => {
      watchers.push(onChange);
      return { stop() {} };
    }),
    previewUrls: vi.fn(async () => ({})),
    ...over,
  };
  const services: MakerServices = {
    jobs,
    made: {} as never,
    refreshBalance: vi.fn(async () => setGemBalance({ available: 180, held: 0, owing: 0 })),
    gems: {} as never,
    canDecorate: vi.fn(async () => true),
    roomItemCount: vi.fn(async () => 0),
    roomItemSprite: vi.fn(async () => null),
    ...rest,
  };
  return { services, jobs, push: (j: GenJob) => act(() => watchers.forEach((w) => w(j))) };
}

afterEach(() => {
  setGemBalance(null);
  localStorage.clear();
});

const mine = (s: ViewSnapshot): ViewSnapshot => ({ ...s, rooms: s.rooms?.map((r) => ({ ...r, startedByMe: true })) });

describe("the maker flow", () => {
  it("sends the same redraw key again after a failed redraw, and a new one after a redraw went through", async () => {
    let fail = true;
    const { services, jobs, push } = fakeServices({
      activeJob: vi.fn(async () => job({})),
      jobById: vi.fn(async () => job({ redraws: fail ? 0 : 1 })),
      redraw: vi.fn(async () => {
        if (fail) throw new Error("gen_failed");
      }),
    });
    renderScreen(<RoomMaker services={services} roomId={ROOM} onDone={() => {}} />, { snapshot: mine(SNAPSHOT) });
    const button = await screen.findByRole("button", { name: "Redraw · 25 gems (1 of 3)" });
    fireEvent.click(button);
    await screen.findByText("Something went wrong. Try again.");
    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Redraw · 25 gems (1 of 3)" }));
    await waitFor(() => expect(jobs.redraw).toHaveBeenCalledTimes(2));
    const [first, second] = vi.mocked(jobs.redraw).mock.calls.map(([, key]) => key);
    expect(second).toBe(first);
    push(job({ redraws: 1, updated_at: "u2" }));
    fireEvent.click(await screen.findByRole("button", { name: "Redraw · 25 gems (2 of 3)" }));
    await waitFor(() => expect(jobs.redraw).toHaveBeenCalledTimes(3));
    expect(vi.mocked(jobs.redraw).mock.calls[2]![1]).not.toBe(first);
  });

  it("leaves a job whose submit failed and stays on the receipt with the error", async () => {
    const { services, jobs } = fakeServices({
      submit: vi.fn(async () => Promise.reject(new Error("active_job_exists"))),
    });
    renderScreen(<RoomMaker services={services} roomId={ROOM} onDone={() => {}} />, { snapshot: mine(SNAPSHOT) });
    fireEvent.click(await screen.findByRole("button", { name: "Garden" }));
    fireEvent.click(screen.getByRole("button", { name: "Continue" }));
    fireEvent.click(await screen.findByRole("button", { name: /Draw my room/ }));
    await screen.findByText("You already have a drawing in progress. Finish it first.");
    expect(jobs.leave).toHaveBeenCalledWith("j1");
    expect(screen.getByText("Confirm your room")).toBeTruthy();
    expect(screen.queryByText("Drawing your room…")).toBeNull();
  });

  it("asks for consent again when the backend has none, though this computer remembered one", async () => {
    localStorage.setItem("cr.consent.photo-2026-11-21", "1");
    const { services } = fakeServices({ start: vi.fn(async () => Promise.reject(new Error("no_consent"))) });
    renderScreen(<CharacterMaker services={services} roomId={null} onDone={() => {}} />, { snapshot: SNAPSHOT });
    expect(screen.queryByLabelText(/This is a photo of me/)).toBeNull();
    const file = new File(["x"], "me.jpg", { type: "image/jpeg" });
    vi.stubGlobal("createImageBitmap", async () => ({ width: 10, height: 10, close() {} }));
    HTMLCanvasElement.prototype.getContext = (() => ({
      fillRect() {},
      drawImage() {},
      set fillStyle(_v: string) {},
    })) as never;
    HTMLCanvasElement.prototype.toBlob = function (cb: BlobCallback) {
      cb(new Blob(["jpeg"], { type: "image/jpeg" }));
    };
    URL.createObjectURL = () => "blob:me";
    fireEvent.change(screen.getByTestId("photo-chooser"), { target: { files: [file] } });
    await screen.findByText("Picked from your photos");
    fireEvent.click(screen.getByRole("button", { name: "Continue" }));
    fireEvent.click(await screen.findByRole("button", { name: /Draw my character/ }));
    await screen.findByLabelText(/This is a photo of me/);
    expect(localStorage.getItem("cr.consent.photo-2026-11-21")).toBeNull();
    vi.unstubAllGlobals();
  });

  it("refreshes the balance when a watched job expires", async () => {
    const { services, push } = fakeServices({ activeJob: vi.fn(async () => job({})) });
    renderScreen(<RoomMaker services={services} roomId={ROOM} onDone={() => {}} />, { snapshot: mine(SNAPSHOT) });
    await screen.findByText("Your room preview");
    await waitFor(() => expect(services.jobs.watch).toHaveBeenCalled());
    const before = vi.mocked(services.refreshBalance).mock.calls.length;
    push(job({ status: "expired", updated_at: "u9" }));
    await waitFor(() => expect(vi.mocked(services.refreshBalance).mock.calls.length).toBeGreaterThan(before));
    await screen.findByText("Choose a photo of a place");
  });

  it("offers Place it only once the kept item is known", async () => {
    const item = (fields: Record<string, unknown>) =>
      job({ kind: "decor_item", input: { source: "idea", idea: "a lamp", name: "Lamp" }, ...fields });
    const { services, push } = fakeServices({
      activeJob: vi.fn(async () => item({ status: "finishing", step: "finish" })),
    });
    renderScreen(<ItemMaker services={services} roomId={ROOM} onDone={() => {}} />, { snapshot: SNAPSHOT });
    const place = await screen.findByRole("button", { name: "Place it" });
    expect((place as HTMLButtonElement).disabled).toBe(true);
    push(item({ status: "ready", step: "done", result_id: null, updated_at: "u2" }));
    expect((screen.getByRole("button", { name: "Place it" }) as HTMLButtonElement).disabled).toBe(true);
    push(item({ status: "ready", step: "done", result_id: "made-1", updated_at: "u3" }));
    await waitFor(() =>
      expect((screen.getByRole("button", { name: "Place it" }) as HTMLButtonElement).disabled).toBe(false),
    );
  });
});

describe("the makers' gates", () => {
  it("never starts a room for a room the user does not host", async () => {
    const { services, jobs } = fakeServices();
    renderScreen(<RoomMaker services={services} roomId={ROOM} onDone={() => {}} />, { snapshot: SNAPSHOT });
    await screen.findByText("Only the room’s host can draw a new room.");
    expect(jobs.start).not.toHaveBeenCalled();
  });

  it.each([
    [null, null, null],
    [true, 11, null],
    [true, 12, "full"],
    [false, null, "cannot_decorate"],
    [false, 12, "cannot_decorate"],
    [null, 12, "full"],
  ] as const)("can decorate %s with %s items: %s", (can, count, gate) => expect(itemGate(can, count)).toBe(gate));

  it("shows the item flow while the answers are outstanding, then the room's refusal", async () => {
    let answer: (v: boolean) => void = () => {};
    const { services } = fakeServices({}, { canDecorate: vi.fn(() => new Promise<boolean>((r) => (answer = r))) });
    renderScreen(<ItemMaker services={services} roomId={ROOM} onDone={() => {}} />, { snapshot: SNAPSHOT });
    await screen.findByText("Choose a photo of a thing");
    await act(async () => answer(false));
    await screen.findByText("You can't add items to this room.");
  });
});
