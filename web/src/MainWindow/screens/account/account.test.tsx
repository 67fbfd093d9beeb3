import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ViewLayers } from "../../../shared/viewLayers";
import { renderScreen } from "../../../testing/renderScreen";
import type { BackendFacade } from "../../backend/backendFacade";
import type { WorkroomApi } from "../../backend/workroomApi";
import { platformName, versionLine } from "./accountTexts";
import { DeleteAccountDialog } from "./DeleteAccountDialog";

afterEach(cleanup);

describe("the version line", () => {
  it.each([
    ["desktop-linux", "Rarederuza for Linux"],
    ["desktop-mac", "Rarederuza for Mac"],
    ["desktop-windows", "Rarederuza for Windows"],
    ["web", "Rarederuza"],
  ])("names %s %s", (tag, name) => {
    expect(platformName(tag)).toBe(name);
  });

  it("reads platform, beta and version", () => {
    expect(versionLine("desktop-linux", "0.1.7")).toBe("Rarederuza for Linux · Beta · version 0.1.7");
  });
});

function deletion(deleteAccount: () => Promise<void>, roomName: string | null = "Night Owls") {
  const onClose = vi.fn();
  const signOutLocally = vi.fn(async () => {
    throw new Error("the session is already gone");
  });
  const view = renderScreen(
    <ViewLayers>
      <DeleteAccountDialog roomName={roomName} onClose={onClose} />
    </ViewLayers>,
    {
      services: {
        workroom: { deleteAccount: vi.fn(deleteAccount) } as unknown as WorkroomApi,
        backend: { signOutLocally } as unknown as BackendFacade,
      },
    },
  );
  return { view, onClose, signOutLocally };
}

describe("deleting the account", () => {
  it("says what goes and which room is left", () => {
    deletion(async () => {});
    expect(
      screen.getByText("Deletes your profile, sign-in, messages and status lines. Safety reports may be kept."),
    ).toBeTruthy();
    expect(screen.getByText("You'll leave Night Owls. This can't be undone.")).toBeTruthy();
    cleanup();
    deletion(async () => {}, null);
    expect(screen.getByText("This can't be undone.")).toBeTruthy();
  });

  it("ignores Escape while deleting, then signs out locally, errors ignored, and sends sign_out", async () => {
    let finish: () => void = () => {};
    const { view, onClose, signOutLocally } = deletion(() => new Promise<void>((resolve) => (finish = resolve)));
    fireEvent.click(screen.getByRole("button", { name: "Delete" }));
    expect(screen.getByRole("button", { name: "Deleting…" })).toBeTruthy();
    fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
    expect(onClose).not.toHaveBeenCalled();
    await act(async () => finish());
    expect(signOutLocally).toHaveBeenCalledOnce();
    expect(view.sent()).toEqual([{ type: "sign_out" }]);
    expect(onClose).toHaveBeenCalledOnce();
  });

  it("shows its own failure text and lets the user try again or leave", async () => {
    const { view, onClose } = deletion(async () => {
      throw new Error("delete_failed");
    });
    fireEvent.click(screen.getByRole("button", { name: "Delete" }));
    await act(async () => {});
    expect(screen.getByRole("alert").textContent).toContain("Could not delete your account. Try again.");
    expect((screen.getByRole("button", { name: "Delete" }) as HTMLButtonElement).disabled).toBe(false);
    expect(view.sent()).toEqual([]);
    fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
    expect(onClose).toHaveBeenCalledOnce();
  });
});
