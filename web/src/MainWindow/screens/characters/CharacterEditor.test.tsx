import { cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT } from "../../../shared/snapshot";
import { renderScreen } from "../../../testing/renderScreen";
import type { BackendFacade } from "../../backend/backendFacade";
import { lookOfBuilder } from "../builder/builderLooks";
import { CharacterEditor } from "./CharacterEditor";

const BOB = lookOfBuilder({ style: "f-bob", skin: "tan", hair: "black", eye: "brown" });

afterEach(cleanup);

function open(look: typeof BOB | null, setLook: BackendFacade["setLook"]) {
  const onClose = vi.fn();
  const view = renderScreen(
    <CharacterEditor look={look} avatarId={4} characterCost={100} onClose={onClose} onMakeFromPhoto={() => {}} />,
    { snapshot: DEFAULT_SNAPSHOT, services: { backend: { setLook } as unknown as BackendFacade } },
  );
  return { onClose, view };
}

describe("CharacterEditor", () => {
  it("closes on Done without a change, saving nothing", () => {
    const setLook = vi.fn(async () => {});
    const { onClose } = open(BOB, setLook);
    expect(screen.queryByText(/This is your character now/)).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Done" }));
    expect(onClose).toHaveBeenCalledOnce();
    expect(setLook).not.toHaveBeenCalled();
  });

  it("saves a changed look as a builder look, tells the engine and closes", async () => {
    const setLook = vi.fn(async (_look: typeof BOB) => {});
    const { onClose, view } = open(null, setLook);
    screen.getByText(/This is your character now/);
    fireEvent.click(screen.getByRole("button", { name: "Wavy" }));
    expect(screen.queryByText(/This is your character now/)).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(onClose).toHaveBeenCalledOnce());
    const saved = setLook.mock.calls[0]![0];
    expect(saved.builder?.style).toBe("f-wavy");
    expect(view.sent()).toEqual([{ type: "look_saved", look: saved }]);
  });

  it("keeps the dialog open with the failure's text, and no closing while saving", async () => {
    let fail: (error: Error) => void = () => {};
    const setLook = vi.fn(() => new Promise<void>((_, reject) => (fail = reject)));
    const { onClose } = open(BOB, setLook);
    fireEvent.click(screen.getByRole("button", { name: "Wavy" }));
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await screen.findByRole("button", { name: /Saving…/ });
    fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(onClose).not.toHaveBeenCalled();
    fail(new Error("That look could not be saved."));
    await screen.findByText("That look could not be saved.");
    expect(onClose).not.toHaveBeenCalled();
    screen.getByRole("button", { name: "Cancel" });
  });
});
