import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { AppServices } from "../../root/appServices";
import { renderScreen } from "../../../testing/renderScreen";
import { AddRoomDialog } from "./AddRoomDialog";

afterEach(cleanup);

const clipboard = { writeText: async () => {}, writeImage: null } as never;

function backend(patch: Record<string, unknown> = {}) {
  return {
    joinWithCode: vi.fn(async () => "r-joined"),
    createRoom: vi.fn(async () => "r-new"),
    setRoomVisibility: vi.fn(async () => {}),
    shareInvite: vi.fn(async () => ({ url: "https://rarederuza.test/i/x", code: "ABCDEF" })),
    getMe: vi.fn(async () => ({ name: "Dana", avatarId: 4 })),
    getRoomMembers: vi.fn(async () => []),
    ...patch,
  };
}

function open(mode: "code" | "new", api = backend()) {
  const onClose = vi.fn();
  renderScreen(<AddRoomDialog frame={{} as never} mode={mode} onClose={onClose} clipboard={clipboard} />, {
    services: { backend: api as unknown as AppServices["backend"] },
  });
  return { api, onClose };
}

const settle = () => act(async () => void (await new Promise((done) => setTimeout(done, 0))));
const press = async (name: string) => {
  fireEvent.click(screen.getByRole("button", { name }));
  await settle();
};

describe("joining", () => {
  it("reads a code typed in pairs and hands over the joined room", async () => {
    const { api, onClose } = open("code");
    fireEvent.change(screen.getByLabelText("Have a code or link?"), { target: { value: "ab-cd-ef" } });
    await press("Join");
    expect(api.joinWithCode).toHaveBeenCalledWith("ABCDEF");
    expect(onClose).toHaveBeenCalledWith({ roomId: "r-joined" });
  });

  it("refuses text that is neither a code nor a link, asking the backend nothing", async () => {
    const { api, onClose } = open("code");
    const join = screen.getByRole("button", { name: "Join" }) as HTMLButtonElement;
    expect(join.disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Have a code or link?"), { target: { value: "hello" } });
    await press("Join");
    expect(screen.getByText("That code doesn't match a room. Check it and try again.")).toBeTruthy();
    expect(api.joinWithCode).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
  });
});

describe("starting a room", () => {
  it("asks a public room for its line, then creates it as My room, lists it and shares its invite", async () => {
    const { api, onClose } = open("new");
    expect(screen.getByRole("dialog", { name: "Start a new room" })).toBeTruthy();
    fireEvent.click(screen.getByRole("radio", { name: /^Public/ }));
    await press("Create room");
    const about = screen.getByLabelText(/What's this room for\?/);
    expect(about.getAttribute("aria-invalid")).toBe("true");
    expect(document.activeElement).toBe(about);
    expect(screen.getByText("Add one line about your room. It shows in Explore.")).toBeTruthy();
    expect(api.createRoom).not.toHaveBeenCalled();

    fireEvent.change(about, { target: { value: `  ${"x".repeat(90)}  ` } });
    fireEvent.click(screen.getByRole("radio", { name: "Tatami" }));
    await press("Create room");
    await settle();
    expect(api.createRoom).toHaveBeenCalledWith({ name: "My room", theme: "tatami" });
    expect(api.setRoomVisibility).toHaveBeenCalledWith("r-new", "public", true, "x".repeat(80));
    const dialog = screen.getByRole("dialog", { name: "Your room is ready" });
    expect(within(dialog).getByText("It's listed in Explore. Share it to fill desks faster.")).toBeTruthy();
    await press("Done");
    expect(onClose).toHaveBeenCalledWith({ roomId: "r-new" });
  });

  it("reaches the invite step with the listing note when listing fails", async () => {
    const { onClose } = open("new", backend({ setRoomVisibility: vi.fn(async () => Promise.reject(new Error("x"))) }));
    fireEvent.click(screen.getByRole("radio", { name: /^Public/ }));
    fireEvent.change(screen.getByLabelText(/What's this room for\?/), { target: { value: "Thesis writing" } });
    await press("Create room");
    await settle();
    expect(screen.getByText("Share it so people can sit down with you.")).toBeTruthy();
    expect(
      screen.getByText("Your room is ready, but it isn't listed in Explore yet. Try again from Room settings."),
    ).toBeTruthy();
    // Closed without "Done": the new room, which the backend already made active, is still handed over.
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(onClose).toHaveBeenCalledWith({ roomId: "r-new" });
  });

  it("asks for the invite again after it failed", async () => {
    const shareInvite = vi
      .fn()
      .mockRejectedValueOnce(new Error("offline"))
      .mockResolvedValue({ url: "https://rarederuza.test/i/x", code: "ABCDEF" });
    open("new", backend({ shareInvite }));
    await press("Create room");
    await settle();
    expect(screen.getByText("Could not make the invite. Try again.")).toBeTruthy();
    await press("Try again");
    await settle();
    expect(shareInvite).toHaveBeenCalledTimes(2);
    expect(screen.getByRole("button", { name: "Done" })).toBeTruthy();
  });

  it("sends one submission at a time and keeps the step on a failure without words", async () => {
    let fail: (e: Error) => void = () => {};
    const createRoom = vi.fn(() => new Promise<string>((_, reject) => (fail = reject)));
    open("new", backend({ createRoom }));
    const form = screen.getByRole("button", { name: "Create room" }).closest("form")!;
    fireEvent.submit(form);
    fireEvent.submit(form);
    expect(createRoom).toHaveBeenCalledTimes(1);
    await act(async () => fail(new Error("")));
    await settle();
    expect(screen.getByRole("alert").textContent).toBe("That did not work. Try again.");
    expect(screen.getByRole("dialog", { name: "Start a new room" })).toBeTruthy();
  });
});
