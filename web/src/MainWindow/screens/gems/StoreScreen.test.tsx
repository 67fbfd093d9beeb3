import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "../../../shared/snapshot";
import { renderScreen } from "../../../testing/renderScreen";
import { setGemBalance } from "../../gems/gemBalance";
import { BUILT_IN_PRODUCTS } from "../../gems/gemProducts";
import type { DrawnPetEntry, MadeThingsApi, MyCustomLook } from "../../makers/madeThings";
import type { MakerServices } from "../../makers/makerServices";
import type { AppServices } from "../../root/appServices";
import { StoreScreen } from "./StoreScreen";
import { YourCharacters } from "./YourCharacters";

const SNAPSHOT: ViewSnapshot = { ...DEFAULT_SNAPSHOT, me: { userId: "me", name: "Ana", avatarId: 3, look: null } };

function services(made: Partial<MadeThingsApi>, balance = vi.fn(async () => ({ available: 70, held: 0, owing: 0 }))) {
  const makers = {
    made: {
      myCustomLook: vi.fn(async (): Promise<MyCustomLook> => ({ characterKind: "look", photo: null, pet: null })),
      drawnPets: vi.fn(async (): Promise<DrawnPetEntry[]> => []),
      ...made,
    },
    gems: { balance, products: vi.fn(async () => ({ ...BUILT_IN_PRODUCTS })), ledger: vi.fn(async () => []) },
  } as unknown as MakerServices;
  const workroom = { workroomProfile: vi.fn(async () => ({ pet: "cat" })) } as unknown as AppServices["workroom"];
  return { makers, workroom };
}

afterEach(() => {
  cleanup();
  setGemBalance(null);
});

describe("the Store", () => {
  it("shows what each tile would leave, and the wallet's error with the last balance", async () => {
    const balance = vi
      .fn<() => Promise<{ available: number; held: number; owing: number }>>()
      .mockResolvedValueOnce({ available: 70, held: 0, owing: 0 })
      .mockRejectedValueOnce(new Error("offline"));
    renderScreen(<StoreScreen />, { snapshot: SNAPSHOT, services: services({}, balance) });
    await screen.findByText("70 → 10");
    expect(screen.getByText("70 · 30 more needed")).toBeTruthy();
    expect(screen.getByRole("img", { name: "70 gems" })).toBeTruthy();
    expect(screen.queryByText("Your gems didn't load. Try again.")).toBeNull();
  });

  it("keeps the last balance with the wallet's error when a fetch fails, and clears it on the next success", async () => {
    const balance = vi
      .fn<() => Promise<{ available: number; held: number; owing: number }>>()
      .mockRejectedValueOnce(new Error("offline"))
      .mockResolvedValueOnce({ available: 90, held: 0, owing: 0 });
    setGemBalance({ available: 40, held: 0, owing: 0 });
    renderScreen(<StoreScreen />, { snapshot: SNAPSHOT, services: services({}, balance) });
    const error = await screen.findByText("Your gems didn't load. Try again.");
    expect(screen.getByRole("img", { name: "40 gems" })).toBeTruthy();
    fireEvent.click(within(error.closest("[role=alert]") as HTMLElement).getByRole("button", { name: "Try again" }));
    await screen.findByRole("img", { name: "90 gems" });
    expect(screen.queryByText("Your gems didn't load. Try again.")).toBeNull();
  });

  it("puts the previous In use mark back when a pet switch fails, and disables every Use meanwhile", async () => {
    let fail!: (e: Error) => void;
    const usePet = vi.fn(() => new Promise<void>((_, reject) => (fail = reject)));
    const kept = [
      { id: "a", name: "Miso", createdAt: "", inUse: true },
      { id: "b", name: "Tofu", createdAt: "", inUse: false },
      { id: "c", name: "", createdAt: "", inUse: false },
    ];
    renderScreen(<StoreScreen />, {
      snapshot: SNAPSHOT,
      services: services({ drawnPets: vi.fn(async () => kept), usePet }),
    });
    const strip = within(await screen.findByRole("region", { name: "Your collection" }));
    await strip.findByRole("button", { name: "Use Tofu" });
    const inUseOf = () =>
      strip.getAllByText("In use").map((pill) => pill.closest("li")!.querySelector(".store-slot-label")!.textContent);
    expect(inUseOf()).toEqual(["Miso"]);

    fireEvent.click(strip.getByRole("button", { name: "Use Tofu" }));
    expect(inUseOf()).toEqual(["Tofu"]);
    expect(usePet).toHaveBeenCalledWith("b");
    expect((strip.getByRole("button", { name: "Use Your pet" }) as HTMLButtonElement).disabled).toBe(true);

    await act(async () => fail(new Error("That pet is not there anymore. Close this and try again.")));
    await strip.findByText("That pet is not there anymore. Close this and try again.");
    expect(inUseOf()).toEqual(["Miso"]);
    expect((strip.getByRole("button", { name: "Use Tofu" }) as HTMLButtonElement).disabled).toBe(false);
  });
});

describe("Your characters", () => {
  const withPhoto: MyCustomLook = {
    characterKind: "photo",
    photo: { id: "ph", poses: [], createdAt: "2026-03-04T12:00:00Z" },
    pet: null,
  };

  it("switches to the built character and deletes the photo one only after asking", async () => {
    let current = withPhoto;
    const usePhotoCharacter = vi.fn(async (on: boolean) => {
      current = { ...current, characterKind: on ? "photo" : "look" };
    });
    const deletePhotoCharacter = vi.fn(async () => {
      current = { characterKind: "look", photo: null, pet: null };
    });
    const myCustomLook = vi.fn(async () => current);
    renderScreen(<YourCharacters onBack={() => {}} />, {
      snapshot: SNAPSHOT,
      services: services({ myCustomLook, usePhotoCharacter, deletePhotoCharacter }),
    });
    await screen.findByText("Photo character · made Mar 4");
    // The built character is not in use, so it offers Use; the photo one shows In use.
    fireEvent.click(screen.getByRole("button", { name: "Use" }));
    await waitFor(() => expect(usePhotoCharacter).toHaveBeenCalledWith(false));
    await waitFor(() => expect(screen.getAllByRole("button", { name: "Use" })).toHaveLength(1));

    fireEvent.pointerDown(screen.getByRole("button", { name: "More" }), { button: 0, ctrlKey: false });
    fireEvent.click(await screen.findByRole("menuitem", { name: "Delete photo character" }));
    const dialog = await screen.findByRole("dialog", { name: "Delete this character?" });
    expect(deletePhotoCharacter).not.toHaveBeenCalled();
    fireEvent.click(within(dialog).getByRole("button", { name: "Delete photo character" }));
    await waitFor(() => expect(deletePhotoCharacter).toHaveBeenCalledTimes(1));
    await waitFor(() => expect(screen.queryByText("Photo character · made Mar 4")).toBeNull());
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("shows a failed action's text and keeps the cards", async () => {
    const usePhotoCharacter = vi.fn(async () => {
      throw new Error("not_found");
    });
    renderScreen(<YourCharacters onBack={() => {}} />, {
      snapshot: SNAPSHOT,
      services: services({ myCustomLook: vi.fn(async () => withPhoto), usePhotoCharacter }),
    });
    fireEvent.click(await screen.findByRole("button", { name: "Use" }));
    await screen.findByText("That one isn't here anymore.");
    expect(screen.getAllByText("Built character").length).toBeGreaterThan(0);
  });
});
