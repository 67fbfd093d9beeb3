// The room settings card's texts: the frame, the Room tab, the requests and
// the people.

import type { RoomIntent } from "../../backend/peopleRecords";
import { GENERIC_ERROR_TEXT } from "../../../shared/backendErrors";
import type { RoomTheme } from "../../../shared/roomPictures";

/** A failed call's own text (the facades word every failure), else the general line. */
export const errorLine = (failure: unknown): string =>
  failure instanceof Error && failure.message.trim() !== "" ? failure.message : GENERIC_ERROR_TEXT;

export const ROOM_INFO_PROBLEMS = {
  needsAbout: "A public room needs a line about what it is for.",
  needsTimes: "Pick the times you're usually here.",
  sameTimes: "The end time needs to be different from the start.",
} as const;

export const CARD_TEXTS = {
  label: (room: string) => `${room} settings`,
  title: "Room settings",
  close: "Close",
  loading: "Loading...",
  sections: "Room settings sections",
  tabRoom: "Room",
  tabRequests: (n: number) => (n > 0 ? `Requests · ${n}` : "Requests"),
  tabPeople: "People",
  readOnly: (host: string | null) =>
    host
      ? `${host} started this room. Only ${host} can change it.`
      : "The host started this room. Only the host can change it.",
  failed: "Something went wrong. Try again.",
} as const;

export const ROOM_TAB_TEXTS = {
  roomName: "Room name",
  whoCanJoin: "Who can join",
  inviteOnly: "Invite only",
  inviteOnlyHint: "Only people with your link or code. Not listed anywhere.",
  public: "Public",
  publicHint: "Listed in Explore. Anyone can see the name, scene and description.",
  approve: "Approve each request",
  approveHint: " Off: anyone can sit down straight away.",
  infoMissing: "Room info did not load. Close and open settings again.",
  aboutLabel: "WHAT'S THIS ROOM FOR?",
  aboutPlaceholder: "Late-night indie hackers shipping side projects",
  aboutCount: (length: number, isPublic: boolean) => `${isPublic ? "Public rooms need a line. " : ""}${length}/80`,
  intentLabel: "THIS ROOM IS",
  intentGroup: "This room is",
  intentNone: "Pick one so people know what to expect.",
  hoursLabel: "WHEN YOU'RE USUALLY HERE",
  daysGroup: "Days you're usually here",
  from: "FROM",
  to: "TO",
  zoneNote: (city: string) => `Times are in ${city} time.`,
  save: "Save",
  saving: "Saving...",
  saved: "Saved",
  onlyHost: "Only the person who started the room can change who can join.",
  scene: "Scene",
  sceneGroup: "Room scene",
  sceneNote: "Your whole room sees it.",
  yourRooms: "Your rooms",
  noArt: "Rooms you keep show here, up to five.",
  artLabel: (n: number, current: boolean) => `Room ${n}${current ? ", on now" : ""}`,
  onNow: "On now",
  backToTheme: (scene: string | null) => (scene ? `Back to ${scene} theme` : "Back to the theme"),
  leave: "Leave this room",
  leaveQuestion: (room: string) =>
    `Leave ${room}? You'll stop seeing its desks and chat. You can join again with an invite or code.`,
  cancel: "Cancel",
} as const;

export const INTENT_TEXTS: Readonly<Record<RoomIntent, { label: string; line: string }>> = {
  focus: { label: "Focus", line: "Heads down. Chat stays quiet." },
  creative: { label: "Creative", line: "Making things and sharing as you go." },
  chatty: { label: "Chatty", line: "Talk while you work." },
};

export const DAY_LABELS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"] as const;

export const SCENE_NAMES: Readonly<Record<RoomTheme, string>> = {
  greenhouse: "Greenhouse",
  neon_city: "Neon city",
  tatami: "Tatami",
  snowy_cabin: "Snowy cabin",
  seaside_hut: "Seaside hut",
  space_deck: "Space deck",
  sky_cafe: "Sky café",
  spell_hall: "Spellcraft hall",
  fleet_deck: "Flagship deck",
  nyc_highrise: "NYC high-rise",
};

/** The order the scene tiles stand in. */
export const SCENE_ORDER: readonly RoomTheme[] = [
  "greenhouse",
  "neon_city",
  "tatami",
  "snowy_cabin",
  "seaside_hut",
  "space_deck",
  "sky_cafe",
  "spell_hall",
  "fleet_deck",
  "nyc_highrise",
];

export const PEOPLE_TEXTS = {
  newPerson: "New quillmoor",
  host: "Host",
  hereNow: "Here now",
  notHereYet: "Not here yet",
  lastHere: (when: string) => `Last here ${when}`,
  yesterday: "Yesterday",
  peopleCount: (n: number) => `People · ${n}`,
  andMore: (k: number) => `and ${k} more`,
  members: (n: number) => `Members · ${n}`,
  hidden: "Hidden from you",
  remove: "Remove",
  removeLabel: (name: string | null) => `Remove ${name ?? "member"} from the room`,
  removeQuestion: "They'll leave the room and can't rejoin with the invite link or code.",
  removeConfirm: (name: string | null) => `Remove ${name ?? "them"}`,
  cancel: "Cancel",
} as const;

export const REQUEST_TEXTS = {
  count: (n: number) => (n === 0 ? "No requests" : n === 1 ? "1 request" : `${n} requests`),
  none: "No requests right now.",
  justNow: "Just now",
  minutesAgo: (m: number) => `${m} min ago`,
  hoursAgo: (h: number) => `${h} h ago`,
  daysAgo: (d: number) => `${d} d ago`,
  approve: "Approve",
  decline: "Decline",
  report: "Report",
  reportQuestion: (name: string) =>
    `Report ${name}'s request? A person reads every report. ${name} won't be told who sent it.`,
  cancel: "Cancel",
} as const;
