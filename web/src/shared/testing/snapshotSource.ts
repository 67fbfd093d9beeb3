// A signed-out engine state for tests to start from and override.

import { EMPTY_CHAT, type SnapshotSource } from "../buildSnapshot";

export function emptySource(overrides: Partial<SnapshotSource> = {}): SnapshotSource {
  return {
    auth: "signed_out",
    userId: null,
    profile: null,
    consent: null,
    onboarding: null,
    account: { email: null, identities: [], pendingEmail: null },
    oauthProvider: null,
    error: null,
    notice: null,
    busyCount: 0,
    room: null,
    rooms: [],
    members: [],
    optimistic: [],
    deskTaken: false,
    connection: "idle",
    doneConfirmed: [],
    donePending: [],
    invite: null,
    overlayResult: null,
    cheeredUsers: [],
    onIt: {},
    discussionsRev: 0,
    myFocus: null,
    presenceFocus: {},
    plays: [],
    pokeTimes: {},
    features: { focus: true, play: true },
    chat: { ...EMPTY_CHAT },
    mentionUnread: 0,
    looks: {},
    storedLook: () => null,
    overlay: { size: "small", layout: "auto", hidden: false, background: "none", showMe: true, style: "desk" },
    ...overrides,
  };
}
