import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import type { RpcClient } from "../../../client/contract";
import { renderScreen } from "../../../testing/renderScreen";
import { useCountsAsModal } from "../../root/modalGuards";
import type { AppServices } from "../../root/appServices";
import { CoworkAgainPrompt, forgetPromptLoad } from "./CoworkAgain";

afterEach(() => {
  cleanup();
  forgetPromptLoad();
});

const client = {
  rpc: async (name: string) =>
    name === "get_again_prompt"
      ? {
          data: [{ user_id: "sam", name: "Sam", avatar_id: 1, room_id: "room-1", day: "2025-03-04", minutes: 40 }],
          error: null,
        }
      : { data: null, error: null },
} as unknown as RpcClient;

/** A dialog that counts as modal while shown, like the legal notice. */
function Notice() {
  const [open, setOpen] = useState(true);
  useCountsAsModal(open);
  return open ? <button onClick={() => setOpen(false)}>Close notice</button> : null;
}

describe("the cowork-again prompt", () => {
  it("waits while another modal prompt is open, and shows once it closes", async () => {
    renderScreen(
      <>
        <Notice />
        <CoworkAgainPrompt room={{ id: "room-1", name: "The Greenhouse" }} rooms={[]} />
      </>,
      {
        services: {
          rpc: async () => client,
          backend: { getRarederuza: async () => [] } as unknown as AppServices["backend"],
        },
      },
    );
    await act(async () => {});
    expect(screen.queryByRole("region", { name: "Cowork again" })).toBeNull();
    await act(async () => void fireEvent.click(screen.getByRole("button", { name: "Close notice" })));
    expect(await screen.findByRole("region", { name: "Cowork again" })).toBeTruthy();
  });
});
