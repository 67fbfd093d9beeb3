import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { push } from "../../shared/dismissStack";
import { UpdateRequiredGate } from "./UpdateRequiredGate";
import type { GateUpdates } from "./gateSources";

afterEach(cleanup);

const clientAnswering = (row: unknown) => {
  const rpc = vi.fn(async () => ({ data: [row], error: null }));
  return { rpc, client: async () => ({ rpc }) };
};

describe("update-required gate", () => {
  it("blocks version 0.1.7 under a 0.1.10 minimum, swallows Escape and falls back to the download page", async () => {
    const { rpc, client } = clientAnswering({
      update_required: true,
      min_version: "0.1.10",
      store_url: "http://insecure.example",
    });
    const updates: GateUpdates = {
      current: () => ({ phase: "idle", percent: null }),
      subscribe: () => () => {},
      installAndRestart: vi.fn(async () => false),
    };
    const behind = vi.fn();
    push(behind);
    render(
      <UpdateRequiredGate client={client} updates={updates} version="0.1.7" defaultDownload="https://dl.example/" />,
    );
    const dialog = await screen.findByRole("alertdialog");
    expect(rpc).toHaveBeenCalledWith("app_requirement", { p_platform: "desktop", p_version: "0.1.7" });
    const primary = screen.getByRole("button", { name: "Install and restart" });
    // The dialog takes focus once it has painted, which a busy machine may take a moment to do.
    await waitFor(() => expect(document.activeElement).toBe(primary));
    fireEvent.keyDown(document, { key: "Escape" });
    fireEvent.keyDown(document, { key: "Esc" });
    expect(behind).not.toHaveBeenCalled();
    fireEvent.click(primary);
    await screen.findByRole("button", { name: "Open the download page" });
    expect(dialog.textContent).toContain(
      "The automatic update did not work, so open the download page and install it from there.",
    );
  });

  it("lets an equal version through and ignores a failed check", async () => {
    const { rpc, client } = clientAnswering({ update_required: true, min_version: "0.1.7", store_url: null });
    render(<UpdateRequiredGate client={client} version="0.1.7" defaultDownload="https://dl.example/" />);
    await waitFor(() => expect(rpc).toHaveBeenCalled());
    expect(screen.queryByRole("alertdialog")).toBeNull();
    cleanup();
    const failing = { rpc: vi.fn(async () => ({ data: null, error: { message: "Failed to fetch" } })) };
    render(<UpdateRequiredGate client={async () => failing} version="0.1.7" defaultDownload="https://dl.example/" />);
    await waitFor(() => expect(failing.rpc).toHaveBeenCalled());
    expect(screen.queryByRole("alertdialog")).toBeNull();
  });
});
