// A backend facade for engine tests whose every call is a promise the test
// settles, in any order it likes. Calls with an `auto` answer settle at once.

import { vi } from "vitest";
import type { AuthChangeListener, BackendFacade, SessionRef } from "../MainWindow/backend/backendFacade";
import type { Profile } from "../MainWindow/backend/records";
import type { RoomChannelHandlers, TrackEntry } from "../shared/roomChannel";
import type { InboxHandler } from "../shared/inbox/inboxApi";

/** A room channel the fake facade opened; the test plays the service's side. */
export interface FakeChannel {
  roomId: string;
  userId: string;
  handlers: RoomChannelHandlers;
  tracked: TrackEntry[];
  untracks: number;
  closed: boolean;
}

export interface Pending {
  args: unknown[];
  resolve(value?: unknown): void;
  reject(failure: unknown): void;
  settled: boolean;
}

type OpName = Exclude<
  keyof BackendFacade,
  "mock" | "onAuthChange" | "openRoomChannel" | "openNotificationsChannel" | "openDecorFeed"
>;

// Every operation answers with a promise the test settles; the compiler
// refuses this list while it misses one of the facade's operations.
const OPS: { readonly [K in OpName]: true } = {
  getCrewPeople: true,
  getTodayRoom: true,
  getTodayItems: true,
  cheerItem: true,
  uncheerItem: true,
  getSession: true,
  sendCode: true,
  verifyCode: true,
  signInWithPassword: true,
  signInWithOAuth: true,
  linkIdentity: true,
  cancelOAuth: true,
  finishOAuth: true,
  signOutLocally: true,
  signOut: true,
  getIdentities: true,
  addEmail: true,
  getPendingEmail: true,
  getSignedInEmail: true,
  getMe: true,
  getMyRoom: true,
  getRoomMembers: true,
  setLook: true,
  getLooks: true,
  sitDown: true,
  leaveRoom: true,
  setAway: true,
  heartbeat: true,
  checkIn: true,
  setPose: true,
  getDoneToday: true,
  markDone: true,
  shareInvite: true,
  setChatMuted: true,
  leaveCrew: true,
  setActiveRoom: true,
  sendPlay: true,
  acceptTerms: true,
  acceptLegalVersion: true,
  updateProfile: true,
  setStruggles: true,
  finishOnboarding: true,
  createRoom: true,
  joinWithCode: true,
  previewRoomInvite: true,
  joinPublicRoom: true,
  listPublicRooms: true,
  getMyRooms: true,
  getForYou: true,
  getRecentPeople: true,
  listMessages: true,
  sendMessage: true,
  markChatRead: true,
  reportMessage: true,
  replyOnIt: true,
  replyWave: true,
  replyCheer: true,
  undoReplyAction: true,
  getOnIt: true,
  iHoldADesk: true,
  getAppRequirement: true,
  getRarederuza: true,
  requestQuillmoor: true,
  respondQuillmoorRequest: true,
  cancelQuillmoorRequest: true,
  myQuillmoorRequests: true,
  getQuillmoorState: true,
  removeQuillmoor: true,
  undoRemoveQuillmoor: true,
  setQuillmoorMuted: true,
  ackNewRarederuza: true,
  getWhosInNow: true,
  getRoomInfo: true,
  setRoomInfo: true,
  getRoomWhoInside: true,
  inviteKnownUser: true,
  myRoomInvites: true,
  respondRoomInvite: true,
  myInviteCode: true,
  listRoomPeople: true,
  listWorkroomProfiles: true,
  personHistory: true,
  listMyRooms: true,
  listRoomMates: true,
  hidePerson: true,
  hideMessages: true,
  unhidePerson: true,
  reportPerson: true,
  readRoomLook: true,
  readRoomSettings: true,
  setRoomVisibility: true,
  setRoomTheme: true,
  listJoinRequests: true,
  decideJoinRequest: true,
  reportJoinRequest: true,
  myJoinRequestCounts: true,
  removeRoomMember: true,
  cancelJoinRequest: true,
  sitInTopic: true,
  reportRoom: true,
  getNotifications: true,
  markNotificationsRead: true,
  getPeopleSummary: true,
  getPushPrefs: true,
  setPushPref: true,
  setHeadsUp: true,
  setQuietHours: true,
  setShareUsualHours: true,
  postPlan: true,
  reschedulePlan: true,
  cancelPlan: true,
  getUpcomingPlans: true,
  getUsualTimes: true,
  suggestPlanSlots: true,
  getRoomAvailability: true,
  setAvailability: true,
  requestAvailability: true,
  getScheduleMembers: true,
  listUpcomingSessions: true,
  rsvpSession: true,
  unrsvpSession: true,
  listRoomDecor: true,
  listRoomItems: true,
  canDecorate: true,
  placeDecor: true,
  placeCustomDecor: true,
  moveDecor: true,
  updateCustomDecor: true,
  removeDecor: true,
  deleteCustomItem: true,
};

/** A decor feed the fake facade opened; the test reports the room's changes through it. */
export interface FakeDecorFeed {
  roomId: string;
  changed: () => void;
  closed: boolean;
}

/** A notifications channel the fake facade opened; the test sends its rows. */
export interface FakeInboxChannel {
  userId: string;
  handler: InboxHandler;
  closed: boolean;
}

export interface FakeFacade {
  facade: BackendFacade;
  /** Every call by operation, settled or not. */
  calls: Map<OpName, Pending[]>;
  /** Answers given at once: a value, or a function of the arguments (throw to fail). */
  auto: Partial<Record<OpName, (...args: unknown[]) => unknown>>;
  /** The oldest unsettled call of an operation. */
  next(name: OpName): Pending;
  count(name: OpName): number;
  /** Every room channel opened, oldest first. */
  channels: FakeChannel[];
  /** Every notifications channel opened, oldest first. */
  inboxChannels: FakeInboxChannel[];
  /** Every decor feed opened, oldest first. */
  decorFeeds: FakeDecorFeed[];
  /** Reports a session change as the client would (the facade already delays it a tick). */
  emitAuth(session: SessionRef | null, kind: string): void;
}

export function fakeFacade(): FakeFacade {
  const calls = new Map<OpName, Pending[]>();
  const auto: FakeFacade["auto"] = {
    cancelOAuth: () => undefined,
    finishOAuth: () => undefined,
    signOutLocally: () => undefined,
    updateProfile: () => undefined,
  };
  let listener: AuthChangeListener | null = null;
  const facade = { mock: false } as Record<string, unknown>;
  facade.onAuthChange = (l: AuthChangeListener) => {
    listener = l;
    return () => {
      if (listener === l) listener = null;
    };
  };
  const channels: FakeChannel[] = [];
  facade.openRoomChannel = vi.fn((roomId: string, userId: string, handlers: RoomChannelHandlers) => {
    const channel: FakeChannel = { roomId, userId, handlers, tracked: [], untracks: 0, closed: false };
    channels.push(channel);
    return {
      track: (entry: TrackEntry) => void channel.tracked.push(entry),
      untrack: () => void (channel.untracks += 1),
      close: () => void (channel.closed = true),
    };
  });
  const inboxChannels: FakeInboxChannel[] = [];
  facade.openNotificationsChannel = vi.fn((userId: string, handler: InboxHandler) => {
    const channel: FakeInboxChannel = { userId, handler, closed: false };
    inboxChannels.push(channel);
    return { close: () => void (channel.closed = true) };
  });
  const decorFeeds: FakeDecorFeed[] = [];
  facade.openDecorFeed = vi.fn((roomId: string, changed: () => void) => {
    const feed: FakeDecorFeed = { roomId, changed, closed: false };
    decorFeeds.push(feed);
    return { close: () => void (feed.closed = true) };
  });
  for (const name of Object.keys(OPS) as OpName[]) {
    facade[name] = vi.fn((...args: unknown[]) => {
      let resolve!: (v: unknown) => void;
      let reject!: (e: unknown) => void;
      const promise = new Promise((res, rej) => ((resolve = res), (reject = rej)));
      const pending: Pending = {
        args,
        settled: false,
        resolve: (v) => ((pending.settled = true), resolve(v)),
        reject: (e) => ((pending.settled = true), reject(e)),
      };
      calls.set(name, [...(calls.get(name) ?? []), pending]);
      const answer = auto[name];
      if (answer) {
        try {
          pending.resolve(answer(...args));
        } catch (failure) {
          pending.reject(failure);
        }
      }
      return promise;
    });
  }
  return {
    facade: facade as unknown as BackendFacade,
    calls,
    auto,
    channels,
    inboxChannels,
    decorFeeds,
    next(name) {
      const found = (calls.get(name) ?? []).find((p) => !p.settled);
      if (!found) throw new Error(`no pending ${name}`);
      return found;
    },
    count: (name) => calls.get(name)?.length ?? 0,
    emitAuth(session, kind) {
      listener?.(session, kind);
    },
  };
}

export function profile(overrides: Partial<Profile> = {}): Profile {
  return {
    userId: "u-1",
    createdAt: null,
    name: "Dana",
    avatarId: 4,
    roomId: null,
    roomName: null,
    visitId: null,
    checkedInToday: false,
    roomTheme: "greenhouse",
    onboarded: true,
    termsAccepted: true,
    timeZone: "Europe/Berlin",
    ...overrides,
  };
}
