// Fixture data for the screen sheets: a small room of people, snapshots in
// the states the screens know, and stand-ins for the services a screen asks
// for. Nothing here reaches a backend.

import type { AppServices } from "../../MainWindow/root/appServices";
import type { InvitePreview } from "../../MainWindow/invites/inviteRecords";
import type { PendingInviteStore } from "../../MainWindow/invites/pendingInvite";
import type { SignInHandlers } from "../../MainWindow/signIn/SignInScreen";
import { DEFAULT_SNAPSHOT, type Buddy, type ViewSnapshot } from "../../shared/snapshot";
import type { SnapshotSource } from "../../shared/snapshotBus";
import type { UpdateState } from "../../shared/update/updateState";
import { UpdateStore } from "../../shared/update/updateStore";
import type { Updater } from "../../shared/update/updater";

/** A snapshot source that never changes; commands go nowhere. */
export function fixedSnapshots(snapshot: ViewSnapshot): SnapshotSource {
  return { current: () => snapshot, subscribe: () => () => {}, send: () => {} };
}

/** A refresh timer that never runs: the sheets show fixed states. */
const stillScheduler = { register: () => () => {} } as unknown as AppServices["scheduler"];

/** The main window's services, with only the given ones present. */
export function galleryServices(given: Partial<AppServices>, snapshot: ViewSnapshot = DEFAULT_SNAPSHOT): AppServices {
  return { snapshots: fixedSnapshots(snapshot), scheduler: stillScheduler, ...given } as AppServices;
}

/** A service that answers the named calls and leaves every other one on its way. */
export function answering<T>(known: Record<string, (...args: never[]) => Promise<unknown>>): T {
  return new Proxy({}, { get: (_, name) => (name === "then" ? undefined : (known[name as string] ?? pending)) }) as T;
}

/** What the room page asks of the page besides the backend: friend invites switched on, no stuck chats. */
export const controlsServices = {
  invites: { enabled: () => true, checkEnabled: async () => true, onEnabledChange: () => () => {} },
  threads: { listStuckThreads: async () => [], getDiscussions: async () => [] },
  // The side column's cards: still loading.
  workroom: answering({}),
  rpc: pending,
} as unknown as Partial<AppServices>;

export const noPendingInvites: PendingInviteStore = { read: () => null, remember: () => {}, clear: () => {} };

/** The sign-in screen's inputs: nothing pending, every call answering at once (a code check never ends). */
export function signInHandlers(over: Partial<SignInHandlers> = {}): SignInHandlers {
  return {
    mock: false,
    pendingProvider: null,
    error: null,
    onOAuth: () => {},
    onCancelOAuth: () => {},
    sendCode: async () => {},
    verifyCode: pending,
    ...over,
  };
}

/** A promise that never settles: a call still running. */
export function pending<T>(): Promise<T> {
  return new Promise<T>(() => {});
}

/** An update store in the given phase; a check it runs gets the given answer (it never ends by default). */
export function updateStoreIn(state: UpdateState, check: Updater["check"] = pending): UpdateStore {
  const store = new UpdateStore({ updater: { check }, restartApp: pending });
  store.replace(state);
  return store;
}

const MINUTE = 60_000;
/** A fixed "now" a little before eleven in the morning, so times read the same in every run. */
export const NOW = Date.parse("2026-03-10T10:52:00Z");
const ago = (minutes: number) => new Date(NOW - minutes * MINUTE).toISOString();

export function person(patch: Partial<Buddy> & Pick<Buddy, "userId" | "name" | "avatarId">): Buddy {
  return {
    isMe: false,
    status: "working",
    text: "",
    profession: null,
    timeZone: "Europe/Berlin",
    awaySince: null,
    pet: null,
    visitJoinedAt: ago(90),
    look: null,
    focusing: false,
    ...patch,
  };
}

export const ME = person({
  userId: "me",
  name: "Ana",
  avatarId: 3,
  isMe: true,
  text: "Landing page copy",
  profession: "Designer",
});

export const ROOM_PEOPLE: readonly Buddy[] = [
  person({
    userId: "cy",
    name: "Cyrus",
    avatarId: 2,
    status: "needs_hand",
    text: "the CI fails on arm64 only",
    profession: "Developer",
  }),
  person({
    userId: "bo",
    name: "Bo",
    avatarId: 5,
    status: "celebrating",
    text: "shipped the onboarding flow",
    profession: "Product manager",
  }),
  person({ userId: "ines", name: "Inès", avatarId: 4, text: "Chapter 3 edits", focusing: true, profession: "Writer" }),
  ME,
  person({ userId: "lu", name: "Lu", avatarId: 6, text: "Invoices for March", profession: "Accountant" }),
  person({ userId: "ravi", name: "Ravi", avatarId: 7, text: "Pairing on the API", profession: "Engineer" }),
  person({ userId: "mo", name: "Mo", avatarId: 8, status: "away", awaySince: ago(14), profession: "Teacher" }),
];

export function signedInSnapshot(patch: Partial<ViewSnapshot> = {}): ViewSnapshot {
  return {
    ...DEFAULT_SNAPSHOT,
    auth: "signed_in",
    me: { userId: ME.userId, name: ME.name, avatarId: ME.avatarId, look: null },
    room: { id: "r1", name: "Night Owls", seatCount: 10, theme: "greenhouse" },
    hereCount: ROOM_PEOPLE.filter((b) => b.status !== "away").length,
    buddies: [...ROOM_PEOPLE],
    mySeat: "seated",
    myPose: "working",
    holdsDesk: true,
    myStatus: { workingOn: ME.text, stuckWith: null, celebrating: null },
    account: { email: "ana@rarederuza.test", identities: [], pendingEmail: null },
    ...patch,
  };
}

export function preview(patch: Partial<InvitePreview>): InvitePreview {
  return {
    status: "ok",
    senderFirstName: "Maya",
    senderAvatarKey: null,
    senderProfession: null,
    senderTz: null,
    roomName: "Morning Crew",
    roomTheme: null,
    note: null,
    minutes: 60,
    ranges: [],
    pickedStart: null,
    isSelf: false,
    alreadyRarederuza: false,
    alreadyInRoom: false,
    free: [],
    inviteCode: null,
    memberCount: null,
    seatCount: null,
    memberAvatarKeys: [],
    memberFirstNames: [],
    ...patch,
  };
}
