import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "../../../shared/snapshot";
import { renderScreen } from "../../../testing/renderScreen";
import type { BackendFacade } from "../../backend/backendFacade";
import type { WorkroomApi } from "../../backend/workroomApi";
import { BUILT_IN_PRODUCTS } from "../../gems/gemProducts";
import { USE_PET_TEXTS, type MadeThingsApi } from "../../makers/madeThings";
import type { MakerServices } from "../../makers/makerServices";
import { requestPetPicker } from "./petPickerRequest";
import { ProfilePanel } from "./ProfilePanel";

const SNAPSHOT: ViewSnapshot = {
  ...DEFAULT_SNAPSHOT,
  auth: "signed_in",
  me: { userId: "me", name: "Ana", avatarId: 3, look: null },
  room: { id: "r1", name: "Studio", seatCount: 5, theme: "tatami" },
};

function services(over: { workroom?: Partial<WorkroomApi>; made?: Partial<MadeThingsApi>; log?: string[] } = {}) {
  const log = over.log ?? [];
  const note =
    (name: string) =>
    async (...args: unknown[]) => {
      log.push(`${name} ${JSON.stringify(args[0] ?? null)}`);
    };
  const workroom = {
    myProfile: vi.fn(async () => ({ name: "Ana", profession: "Designer", work_line: "Zines", cover_theme: "sky_cafe" })),
    workroomProfile: vi.fn(async () => ({
      askMeAbout: "",
      links: ["https://ana.design"],
      pet: "cat",
      petName: "Miso",
      petUnlocks: [],
    })),
    saveWorkroomProfile: vi.fn(note("save_workroom_profile")),
    updateProfileExtras: vi.fn(note("update_profile")),
    clearPet: vi.fn(note("clear_pet")),
    setCoverTheme: vi.fn(note("set_cover_theme")),
    ...over.workroom,
  } as unknown as WorkroomApi;
  const made = {
    myCustomLook: vi.fn(async () => ({ characterKind: "look", photo: null, pet: null })),
    drawnPets: vi.fn(async () => [{ id: "pip", name: "Pip", createdAt: "", inUse: false }]),
    listRoomPictures: vi.fn(async () => []),
    usePet: vi.fn(note("use_custom_pet")),
    ...over.made,
  } as unknown as MadeThingsApi;
  const makers = {
    made,
    gems: { balance: vi.fn(async () => ({ available: 10, held: 0, owing: 0 })), products: async () => BUILT_IN_PRODUCTS },
  } as unknown as MakerServices;
  const backend = { setLook: vi.fn(async () => {}) } as unknown as BackendFacade;
  return { workroom, makers, backend };
}

afterEach(cleanup);

const region = () => screen.getByRole("region", { name: "Profile" });

async function loaded() {
  return within(region()).findByLabelText("Name");
}

describe("ProfilePanel", () => {
  it("runs only the writes a save needs, in order, then shows Saved. and hides the bar", async () => {
    const log: string[] = [];
    const view = renderScreen(<ProfilePanel />, { snapshot: SNAPSHOT, services: services({ log }) });
    await loaded();
    fireEvent.change(screen.getByLabelText("Link 1"), { target: { value: "GitHub.com/ana/" } });
    fireEvent.click(screen.getByRole("button", { name: "Change" }));
    const picker = await screen.findByRole("dialog", { name: "Pick your pet" });
    fireEvent.click(within(picker).getByRole("button", { name: "No pet" }));
    fireEvent.click(within(picker).getByRole("button", { name: "Done" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    fireEvent.click(screen.getByRole("button", { name: "Use my room's scene" }));
    fireEvent.click(screen.getByRole("button", { name: "Save profile" }));
    await screen.findByText("Saved.");
    expect(log).toEqual([
      'save_workroom_profile {"name":"Ana","profession":"Designer","workLine":"Zines","askMeAbout":""}',
      'update_profile {"links":["https://github.com/ana"]}',
      "clear_pet null",
      "set_cover_theme null",
    ]);
    expect(view.sent()).toContainEqual({ type: "refresh_room" });
    expect(screen.queryByRole("region", { name: "Unsaved changes" })).toBeNull();
    expect((screen.getByLabelText("Link 1") as HTMLInputElement).value).toBe("github.com/ana");
    // An edit hides "Saved." again.
    fireEvent.change(screen.getByLabelText("Name"), { target: { value: "Ana B" } });
    expect(screen.queryByText("Saved.")).toBeNull();
  });

  it("keeps the edits and shows the failure when a write fails; the name blank disables the save", async () => {
    const failing = vi.fn(async () => Promise.reject(new Error("The connection dropped.")));
    renderScreen(<ProfilePanel />, { snapshot: SNAPSHOT, services: services({ workroom: { saveWorkroomProfile: failing } }) });
    await loaded();
    fireEvent.change(screen.getByLabelText("What are you building?"), { target: { value: "A kiln" } });
    fireEvent.click(screen.getByRole("button", { name: "Save profile" }));
    await screen.findByText("The connection dropped.");
    expect((screen.getByLabelText("What are you building?") as HTMLInputElement).value).toBe("A kiln");
    fireEvent.change(screen.getByLabelText("Name"), { target: { value: "  " } });
    expect(screen.queryByText("The connection dropped.")).toBeNull();
    expect(screen.getByRole("button", { name: "Save profile" })).toHaveProperty("disabled", true);
  });

  it("offers Try again after a failed load, and loads again", async () => {
    const myProfile = vi
      .fn()
      .mockRejectedValueOnce(new Error("offline"))
      .mockResolvedValue({ name: "Ana", profession: "Designer" });
    renderScreen(<ProfilePanel />, { snapshot: SNAPSHOT, services: services({ workroom: { myProfile } }) });
    fireEvent.click(await screen.findByRole("button", { name: "Try again" }));
    await loaded();
    expect(myProfile).toHaveBeenCalledTimes(2);
  });

  it("opens the pet picker asked for before the panel mounted", async () => {
    act(() => requestPetPicker());
    renderScreen(<ProfilePanel />, { snapshot: SNAPSHOT, services: services() });
    await screen.findByRole("dialog", { name: "Pick your pet" });
  });

  it("switches the drawn pet before handing the choice back, and stays open with its text when that fails", async () => {
    const usePet = vi.fn(async () => Promise.reject(new Error(USE_PET_TEXTS.not_found)));
    renderScreen(<ProfilePanel />, { snapshot: SNAPSHOT, services: services({ made: { usePet } }) });
    await loaded();
    fireEvent.click(screen.getByRole("button", { name: "Change" }));
    const picker = await screen.findByRole("dialog", { name: "Pick your pet" });
    fireEvent.click(await within(picker).findByRole("button", { name: "Use Pip" }));
    fireEvent.click(within(picker).getByRole("button", { name: "Done" }));
    await within(picker).findByText(USE_PET_TEXTS.not_found);
    expect(usePet).toHaveBeenCalledWith("pip");
    expect(screen.getByRole("dialog", { name: "Pick your pet" })).toBeTruthy();
  });
});
