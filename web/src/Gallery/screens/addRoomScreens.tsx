// The add-room dialog with fixture data: the code step and its no-match
// error, the new-room step and its missing Explore line, and the invite
// step while the invite is made, ready, after a listing failure and after
// the invite itself failed.

import type { ReactNode } from "react";
import type { AppServices } from "../../MainWindow/root/appServices";
import { ServicesProvider } from "../../MainWindow/root/services";
import { AddRoomDialog } from "../../MainWindow/screens/addRoom/AddRoomDialog";
import { galleryServices, pending, signedInSnapshot } from "./fixtures";
import { mainStates, type ScreenSheetSpec, type Step } from "./screenState";

function Main({ services, children }: { services: Partial<AppServices>; children: ReactNode }) {
  return (
    <ServicesProvider services={galleryServices(services, signedInSnapshot())}>
      <main className="main-view" style={{ padding: 24 }}>
        {/* The page the dialog opens over. */}
        <h1 className="ui-visually-hidden">Night Owls</h1>
        {children}
      </main>
    </ServicesProvider>
  );
}

const state = mainStates(Main);
const quiet = () => {};
const refuse = async () => Promise.reject(new Error("offline"));

const api = (patch: Record<string, unknown> = {}) => ({
  backend: {
    joinWithCode: pending,
    createRoom: async () => "r-new",
    setRoomVisibility: async () => {},
    shareInvite: async () => ({ url: "https://rarederuza.com/i/Q7nV2xw", code: "K7M2QX" }),
    getMe: async () => ({ name: "Ana", avatarId: 3 }),
    getRoomMembers: async () => [],
    ...patch,
  } as unknown as AppServices["backend"],
});

const dialog = (mode: "code" | "new") => () => (
  <AddRoomDialog frame={{} as never} mode={mode} onClose={quiet} clipboard={{ writeText: quiet } as never} />
);

const publicRoom: Step[] = [
  { fill: "Name", value: "Thesis sprint" },
  { press: 'input[value="public"]' },
  { fill: "What's this room for?", value: "Quiet writing blocks for thesis chapters" },
  { press: 'input[value="snowy_cabin"]' },
  { click: "Create room" },
];

export const ADD_ROOM_SHEET: ScreenSheetSpec = {
  id: "screen-add-room",
  title: "Add-room dialog",
  intro:
    "Joining with a code or link, starting a room (who can join, its line for Explore, its scene) and sharing the new room's invite.",
  states: [
    state("add-room-choose", "Join with a code or link", api(), dialog("code")),
    state("add-room-no-match", "A code that matches no room", api(), dialog("code"), [
      { fill: "Have a code or link?", value: "hello" },
      { click: "Join" },
      { wait: ".ui-field-error" },
    ]),
    state("add-room-joining", "Joining", api(), dialog("code"), [
      { fill: "Have a code or link?", value: "ab-cd-ef" },
      { click: "Join" },
    ]),
    state("add-room-new", "Start a new room", api(), dialog("new")),
    state("add-room-public-line", "A public room without its line", api(), dialog("new"), [
      { press: 'input[value="public"]' },
      { click: "Create room" },
      { wait: ".ui-field-error" },
    ]),
    state("add-room-making", "Making the invite", api({ shareInvite: pending }), dialog("new"), [
      ...publicRoom,
      { wait: ".add-room-making" },
    ]),
    state("add-room-ready", "The room is listed, its invite ready", api(), dialog("new"), [
      ...publicRoom,
      { wait: ".add-room-invite .invite-card" },
    ]),
    state(
      "add-room-list-failed",
      "Created, but the listing failed",
      api({ setRoomVisibility: refuse }),
      dialog("new"),
      [...publicRoom, { wait: ".add-room-invite .ui-inline-error" }],
    ),
    state("add-room-invite-failed", "The invite could not be made", api({ shareInvite: refuse }), dialog("new"), [
      { click: "Create room" },
      { wait: ".add-room-invite .ui-inline-error" },
    ]),
  ],
};
