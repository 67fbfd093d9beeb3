// The profile panel in its states with fixture data: loading, loaded,
// failed, a bad link, saving and saved; the pet picker, and the character
// editor for someone with only an avatar.

import type { ReactNode } from "react";
import type { WorkroomApi } from "../../MainWindow/backend/workroomApi";
import type { BackendFacade } from "../../MainWindow/backend/backendFacade";
import { BUILT_IN_PRODUCTS } from "../../MainWindow/gems/gemProducts";
import type { DrawnPetEntry, MadeThingsApi, MyCustomLook, RoomPictureEntry } from "../../MainWindow/makers/madeThings";
import type { MakerServices } from "../../MainWindow/makers/makerServices";
import type { AppServices } from "../../MainWindow/root/appServices";
import { ServicesProvider } from "../../MainWindow/root/services";
import { ProfilePanel } from "../../MainWindow/screens/profilePanel/ProfilePanel";
import { galleryServices, pending, signedInSnapshot } from "./fixtures";
import { mainStates, type ScreenSheetSpec, type Step } from "./screenState";
import "../../MainWindow/root/root.css";

const failing = async () => Promise.reject(new Error("offline"));

const MINE: MyCustomLook = {
  characterKind: "look",
  photo: { id: "photo-1", poses: ["working"], createdAt: "2026-03-01T10:00:00Z" },
  pet: null,
};
const DRAWN: DrawnPetEntry[] = [{ id: "pet-1", name: "Pip", createdAt: "2026-03-02T10:00:00Z", inUse: false }];
const ROOMS: RoomPictureEntry[] = [{ id: "art-1", thumbUrl: "", current: true, createdAt: "2026-03-03T10:00:00Z" }];

interface Fixture {
  reads?: "loaded" | "loading" | "failed";
  save?: () => Promise<void>;
}

function panelServices({ reads = "loaded", save = async () => {} }: Fixture): Partial<AppServices> {
  const read = <T,>(value: T) => (reads === "loading" ? pending<T>() : reads === "failed" ? failing() : Promise.resolve(value));
  const workroom = {
    myProfile: () =>
      read({ name: "Ana", profession: "Designer", work_line: "A zine about bikes", cover_theme: "sky_cafe", pet_unlocks: [] }),
    workroomProfile: () =>
      read({
        askMeAbout: "Risograph printing",
        links: ["https://ana.design/work", "https://github.com/ana"],
        pet: "cat",
        petName: "Miso",
        petUnlocks: [],
      }),
    saveWorkroomProfile: save,
    updateProfileExtras: save,
    clearPet: save,
    setCoverTheme: save,
  } as unknown as WorkroomApi;
  const made = {
    myCustomLook: async () => MINE,
    drawnPets: async () => DRAWN,
    listRoomPictures: async () => ROOMS,
    usePhotoCharacter: pending,
    usePet: pending,
    chooseRoomPicture: pending,
  } as unknown as MadeThingsApi;
  const makers = {
    made,
    gems: { balance: pending, products: async () => ({ ...BUILT_IN_PRODUCTS }) },
  } as unknown as MakerServices;
  const backend = { setLook: pending } as unknown as BackendFacade;
  return { workroom, makers, backend };
}

function Main({ services, children }: { services: Partial<AppServices>; children: ReactNode }) {
  return (
    <ServicesProvider services={galleryServices(services, signedInSnapshot())}>
      <main className="main-view gallery-workroom-page" style={{ overflow: "auto" }}>
        {/* The settings page the panel is the first block of. */}
        <h1 className="gallery-settings-title">Settings</h1>
        {children}
      </main>
    </ServicesProvider>
  );
}

const state = mainStates(Main);
const panel = () => (
  <div style={{ padding: "0 var(--space-24) var(--space-24)" }}>
    <ProfilePanel />
  </div>
);
const editName: Step[] = [{ fill: "Name", value: "Ana B." }];

export const PROFILE_PANEL_SHEET: ScreenSheetSpec = {
  id: "screen-profile-panel",
  title: "Profile panel",
  intro:
    "The settings page's profile block: loading, loaded with two links and a cat, failed, a bad link, saving and saved; the pet picker and the character editor.",
  states: [
    state("profile-panel-loading", "Loading", panelServices({ reads: "loading" }), panel),
    state("profile-panel", "Loaded", panelServices({}), panel),
    state("profile-panel-failed", "The profile did not load", panelServices({ reads: "failed" }), panel),
    state("profile-panel-link-error", "A link that is not a web link", panelServices({}), panel, [
      { fill: "Link 2", value: "mailto:ana@example.com" },
      { click: "Save profile" },
      { wait: ".ui-field--error" },
    ]),
    state("profile-panel-saving", "Saving", panelServices({ save: pending }), panel, [
      ...editName,
      { click: "Save profile" },
    ]),
    state("profile-panel-saved", "Saved", panelServices({}), panel, [
      ...editName,
      { click: "Save profile" },
      { wait: ".profile-panel-saved" },
    ]),
    state("profile-panel-pet-picker", "Picking a pet", panelServices({}), panel, [{ click: "Change" }]),
    state("profile-panel-editor", "Editing the character, with only an avatar", panelServices({}), panel, [
      { click: "Edit base" },
      { wait: ".editor-note" },
    ]),
  ],
};
