// The engine's one door to the hosted backend. Each operation is one
// procedure call, one table read or one auth call on the shared client; rows
// become the program's records here, and every failure leaves as a
// `BackendError` so that the engine branches on codes, never on backend text.

import type { SupabaseClient } from "@supabase/supabase-js";
import {
  callProcedure,
  CHAT_PAGE_SIZE,
  MESSAGE_COLUMNS,
  procedureRow,
  procedureRows,
  readRow,
  readRows,
  type DoneRow,
  type LookCustomRow,
  type LookRow,
  type MessageRow,
  type Procedures,
} from "../../client/contract";
import { BackendError, GENERIC_ERROR_TEXT, signInError, toBackendError, type BackendErrorCode, type SignInStep } from "../../shared/backendErrors";
import { openChannel, type RoomChannel, type RoomChannelHandlers } from "../../shared/roomChannel";
import type { RoomMember } from "../../shared/seatModel";
import type { ChatLine, DoneLine, IdentityKind, Look, OAuthProvider, RoomSummary } from "../../shared/snapshot";
import { HANDOFF_TEXTS, OAuthHandoff, shellHandoffNative, type HandoffNative } from "./oauthHandoff";
import {
  doneLineOf,
  forYouOf,
  membersOf,
  myRoomOf,
  profileOf,
  publicRoomOf,
  recentPersonOf,
  roomSummaryOf,
  type ForYouItem,
  type MyRoom,
  type Profile,
  type PublicRoomSummary,
  type RecentPerson,
} from "./records";
import { createInboxApi, type InboxApi } from "../../shared/inbox/inboxApi";

export const SIGN_IN_FIRST = "Sign in first.";
export const LOOKS_BATCH = 200;

export type SessionRef = { userId: string };
export type AuthChangeKind = string;
export type AuthChangeListener = (session: SessionRef | null, kind: AuthChangeKind) => void;

export interface ProfileFields {
  name?: string;
  profession?: string;
  workLine?: string;
  avatarId?: number;
  pet?: string;
  petName?: string;
  timeZone?: string;
  askMeAbout?: string;
}

/** The room channel's own module opens it; the facade hands over the client. */
export type OpenRoomChannel<Handlers, Channel> = (roomId: string, userId: string, handlers: Handlers) => Channel;

export interface BackendFacade {
  readonly mock: boolean;
  // Authentication
  getSession(): Promise<SessionRef | null>;
  onAuthChange(listener: AuthChangeListener): () => void;
  sendCode(email: string): Promise<void>;
  verifyCode(email: string, code: string): Promise<void>;
  signInWithPassword(email: string, password: string): Promise<void>;
  signInWithOAuth(provider: OAuthProvider): Promise<SessionRef>;
  linkIdentity(provider: OAuthProvider): Promise<void>;
  cancelOAuth(): Promise<void>;
  finishOAuth(ok: boolean, message: string): Promise<void>;
  signOutLocally(): Promise<void>;
  signOut(): Promise<void>;
  getIdentities(): Promise<IdentityKind[]>;
  addEmail(email: string): Promise<void>;
  getPendingEmail(): Promise<string | null>;
  getSignedInEmail(): Promise<string | null>;
  // Profile, room and desk
  getMe(): Promise<Profile>;
  getMyRoom(): Promise<MyRoom | null>;
  getRoomMembers(): Promise<RoomMember[]>;
  setLook(look: Look): Promise<void>;
  getLooks(userIds: readonly string[]): Promise<Record<string, Look>>;
  sitDown(): Promise<{ visitId: string; needsCheckIn: boolean }>;
  leaveRoom(): Promise<void>;
  setAway(away: boolean): Promise<void>;
  heartbeat(): Promise<{ visitOpen: boolean }>;
  checkIn(text: string): Promise<void>;
  setPose(pose: string, text?: string | null): Promise<void>;
  getDoneToday(userId: string): Promise<DoneLine[]>;
  /** The room's realtime channel on this facade's client. */
  openRoomChannel(roomId: string, userId: string, handlers: RoomChannelHandlers): RoomChannel;
  markDone(text: string): Promise<DoneLine>;
  shareInvite(): Promise<{ url: string; code: string | null }>;
  setChatMuted(muted: boolean): Promise<void>;
  leaveCrew(roomId: string): Promise<string | null>;
  setActiveRoom(roomId: string): Promise<void>;
  sendPlay(play: Procedures["send_play"]["args"]): Promise<boolean>;
  // Quick replies
  replyOnIt(threadId: string): Promise<string>;
  replyWave(userId: string): Promise<string>;
  replyCheer(postId: string): Promise<boolean>;
  undoReplyAction(actionId: string): Promise<void>;
  getOnIt(threadIds: readonly string[]): Promise<OnIt[]>;
  acceptTerms(): Promise<void>;
  acceptLegalVersion(version: number): Promise<void>;
  updateProfile(fields: ProfileFields): Promise<void>;
  setStruggles(keys: readonly string[], other?: string | null): Promise<void>;
  finishOnboarding(): Promise<void>;
  createRoom(room: { name: string; theme: string }): Promise<string>;
  joinWithCode(code: string): Promise<string>;
  joinPublicRoom(roomId: string, note?: string | null): Promise<"requested" | "joined">;
  listPublicRooms(query?: string): Promise<PublicRoomSummary[]>;
  getMyRooms(): Promise<RoomSummary[]>;
  getForYou(): Promise<ForYouItem[]>;
  getRecentPeople(): Promise<RecentPerson[]>;
  // Chat
  listMessages(roomId: string, page?: { before?: MessageCursor; limit?: number }): Promise<ChatLine[]>;
  sendMessage(id: string, body: string, roomId: string): Promise<ChatLine>;
  markChatRead(): Promise<void>;
  // Inbox and push preferences
  getNotifications: InboxApi["getNotifications"];
  markNotificationsRead: InboxApi["markNotificationsRead"];
  openNotificationsChannel: InboxApi["openNotificationsChannel"];
  getPeopleSummary: InboxApi["getPeopleSummary"];
  getPushPrefs: InboxApi["getPushPrefs"];
  setPushPref: InboxApi["setPushPref"];
  setQuietHours: InboxApi["setQuietHours"];
  setShareUsualHours: InboxApi["setShareUsualHours"];
}

export interface OnIt {
  threadId: string;
  userId: string;
  name: string;
  createdAt: string;
}

export const QUICK_REPLY_NOT_SEATED = "Sit down first to reply.";

/**
 * Where an older page starts: strictly before this line in (created_at, id)
 * order, so lines sharing a timestamp across a page edge are not skipped.
 */
export interface MessageCursor {
  createdAt: string;
  id: string;
}

/** PostgREST quotes a value that holds its reserved characters. */
/** An action id answered as text (or, by some clients, as a one-row answer). */
function actionIdOf(answer: unknown): string {
  const value = Array.isArray(answer) ? answer[0] : answer;
  if (typeof value === "string" && value !== "") return value;
  throw new Error("the reply returned no action id");
}

function filterValue(value: string): string {
  return /[,.:()"\\\s]/.test(value) ? `"${value.replace(/["\\]/g, (c) => `\\${c}`)}"` : value;
}

/** The (created_at, id) < cursor condition as one "or" filter. */
export function beforeCursorFilter(cursor: MessageCursor): string {
  const at = filterValue(cursor.createdAt);
  return `created_at.lt.${at},and(created_at.eq.${at},id.lt.${filterValue(cursor.id)})`;
}

/** Readers that belong to the modules owning those records. */
export interface FacadeReaders {
  /** A message row as a chat line; null for an unreadable row. */
  chatLine(row: MessageRow): ChatLine | null;
  /** The looks of a batch of users from their look rows and made-character rows. */
  looks(rows: readonly LookRow[], custom: readonly LookCustomRow[]): Record<string, Look>;
}

export interface FacadeDeps {
  client: SupabaseClient;
  clearStoredSession: () => Promise<void>;
  readers: FacadeReaders;
  /** Where the e-mail change confirmation link lands (the maker's web page). */
  emailConfirmUrl?: string;
  native?: HandoffNative;
}

const IDENTITY_KINDS: readonly IdentityKind[] = ["apple", "google", "email"];

type AuthAnswer = { error: unknown };

/** An auth call's error as a thrown failure. */
function check<T extends AuthAnswer>(answer: T): T {
  if (answer.error) throw answer.error;
  return answer;
}

function inboxForwards(inbox: InboxApi): Pick<BackendFacade, keyof InboxApi> {
  return {
    getNotifications: (limit) => inbox.getNotifications(limit),
    markNotificationsRead: (ids) => inbox.markNotificationsRead(ids),
    openNotificationsChannel: (userId, handler) => inbox.openNotificationsChannel(userId, handler),
    getPeopleSummary: () => inbox.getPeopleSummary(),
    getPushPrefs: () => inbox.getPushPrefs(),
    setPushPref: (kind, on) => inbox.setPushPref(kind, on),
    setQuietHours: (on, start, end) => inbox.setQuietHours(on, start, end),
    setShareUsualHours: (on) => inbox.setShareUsualHours(on),
  };
}

export function createBackendFacade(deps: FacadeDeps): BackendFacade {
  const { client, readers } = deps;
  const native = deps.native ?? shellHandoffNative;
  const handoff = new OAuthHandoff(native);

  // Every operation below runs through here so that nothing raw escapes.
  const mapped =
    <A extends unknown[], R>(run: (...args: A) => Promise<R>) =>
    async (...args: A): Promise<R> => {
      try {
        return await run(...args);
      } catch (failure) {
        throw toBackendError(failure);
      }
    };

  // A quick reply refused for not sitting says so in the quick reply's own words.
  const quickReply =
    <A extends unknown[], R>(run: (...args: A) => Promise<R>) =>
    async (...args: A): Promise<R> => {
      try {
        return await run(...args);
      } catch (failure) {
        const error = toBackendError(failure);
        const raw = (failure as { message?: unknown } | null)?.message;
        if (error.code === "not_seated" || (typeof raw === "string" && raw.includes("not_seated"))) {
          throw new BackendError("not_seated", QUICK_REPLY_NOT_SEATED);
        }
        throw error;
      }
    };

  const signInStep =
    <A extends unknown[]>(step: SignInStep, run: (...args: A) => PromiseLike<AuthAnswer>) =>
    async (...args: A): Promise<void> => {
      let answer: AuthAnswer;
      try {
        answer = await run(...args);
      } catch (failure) {
        throw signInError(failure, step);
      }
      if (answer.error) throw signInError(answer.error, step);
    };

  const exchange = async (code: string): Promise<SessionRef> => {
    let answer: Awaited<ReturnType<typeof client.auth.exchangeCodeForSession>>;
    try {
      answer = await client.auth.exchangeCodeForSession(code);
    } catch (failure) {
      throw toBackendError(failure);
    }
    if (answer.error) throw toBackendError(answer.error);
    const userId = answer.data.session?.user.id;
    if (!userId) throw new Error(HANDOFF_TEXTS.didNotFinish);
    return { userId };
  };

  const providerAddress = (url: string | null | undefined): string => {
    if (!url) throw new Error(HANDOFF_TEXTS.cannotStart);
    return url;
  };

  const storedSession = async () => {
    const { data, error } = await client.auth.getSession();
    if (error) throw toBackendError(error);
    return data.session;
  };

  const authUser = async () => {
    const { data } = check(await client.auth.getUser());
    return data.user;
  };

  const requiredRow = <T>(row: T | null, text: string, code: BackendErrorCode = "unknown"): T => {
    if (row === null) throw new BackendError(code, text);
    return row;
  };

  const facade: BackendFacade = {
    mock: false,

    getSession: mapped(async () => {
      const session = await storedSession();
      return session ? { userId: session.user.id } : null;
    }),

    onAuthChange(listener) {
      let subscribed = true;
      const { data } = client.auth.onAuthStateChange((kind, session) => {
        if (session && kind !== "SIGNED_OUT") {
          try {
            void Promise.resolve(client.realtime.setAuth(session.access_token)).catch(() => {});
          } catch {
            // The channels take the next token instead.
          }
        }
        const ref = session ? { userId: session.user.id } : null;
        // The client holds its own lock while it reports; calling back into it
        // from the listener at once would wait on that lock.
        setTimeout(() => {
          if (subscribed) listener(ref, kind);
        }, 0);
      });
      return () => {
        subscribed = false;
        data.subscription.unsubscribe();
      };
    },

    sendCode: signInStep("sendCode", (email: string) =>
      client.auth.signInWithOtp({ email, options: { shouldCreateUser: true } }),
    ),
    verifyCode: signInStep("verifyCode", (email: string, code: string) =>
      client.auth.verifyOtp({ email, token: code, type: "email" }),
    ),
    signInWithPassword: signInStep("signInWithPassword", (email: string, password: string) =>
      client.auth.signInWithPassword({ email, password }),
    ),

    signInWithOAuth(provider) {
      return handoff.run(async (redirectTo) => {
        const { data, error } = await client.auth.signInWithOAuth({
          provider,
          options: {
            redirectTo,
            skipBrowserRedirect: true,
            ...(provider === "google" ? { queryParams: { prompt: "select_account" } } : {}),
          },
        });
        if (error) throw new Error(HANDOFF_TEXTS.cannotStart);
        return providerAddress(data.url);
      }, exchange);
    },

    async linkIdentity(provider) {
      try {
        await handoff.run(async (redirectTo) => {
          const { data, error } = await client.auth.linkIdentity({
            provider,
            options: { redirectTo, skipBrowserRedirect: true },
          });
          if (error) throw error;
          return providerAddress(data.url);
        }, exchange);
      } catch (failure) {
        throw toBackendError(failure);
      }
    },

    async cancelOAuth() {
      handoff.cancel();
      await native.oauthCancel();
    },

    async finishOAuth(ok, message) {
      await native.oauthFinish(ok, message);
    },

    async signOutLocally() {
      try {
        await client.auth.signOut({ scope: "local" });
      } catch {
        // The stored session goes below either way.
      }
      try {
        await deps.clearStoredSession();
      } catch {
        // Nothing more this device can do.
      }
    },

    async signOut() {
      const kept: unknown[] = [];
      let leaveFailed = false;
      try {
        await callProcedure(client, "leave_room");
      } catch {
        leaveFailed = true;
      }
      let globalFailure: unknown = null;
      try {
        check(await client.auth.signOut({ scope: "global" }));
      } catch (failure) {
        globalFailure = failure;
        kept.push(failure);
      }
      if (leaveFailed || globalFailure !== null) {
        try {
          check(await client.auth.signOut({ scope: "local" }));
        } catch (failure) {
          if (globalFailure !== null) kept.push(failure);
        }
      }
      try {
        await deps.clearStoredSession();
      } catch (failure) {
        kept.push(failure);
      }
      if (kept.length > 0) throw toBackendError(kept[0]);
    },

    getIdentities: mapped(async () => {
      const { data } = check(await client.auth.getUserIdentities());
      const kinds = (data?.identities ?? []).map((identity) => identity.provider);
      return IDENTITY_KINDS.filter((kind) => kinds.includes(kind));
    }),

    addEmail: mapped(async (email: string) => {
      const options = deps.emailConfirmUrl ? { emailRedirectTo: deps.emailConfirmUrl } : undefined;
      check(await client.auth.updateUser({ email: email.trim() }, options));
    }),

    getPendingEmail: mapped(async () => (await authUser())?.new_email ?? null),
    getSignedInEmail: mapped(async () => (await authUser())?.email ?? null),

    getMe: mapped(async () => {
      const session = await storedSession();
      if (!session) throw new BackendError("not_signed_in", SIGN_IN_FIRST);
      const row = await procedureRow(client, "get_me");
      const user = session.user;
      if (row) return profileOf(row, user.id, user.created_at ?? null);
      // No profile row: either the account was deleted under us or the
      // backend answered oddly; only the first ends the session.
      let failure: unknown = null;
      try {
        await authUser();
      } catch (error) {
        failure = error;
      }
      const mappedFailure = failure === null ? null : toBackendError(failure);
      if (mappedFailure?.code === "account_gone") throw mappedFailure;
      throw new BackendError("unknown", GENERIC_ERROR_TEXT);
    }),

    getMyRoom: mapped(async () => {
      const row = await procedureRow(client, "get_my_room");
      return row ? myRoomOf(row) : null;
    }),

    getRoomMembers: mapped(async () => membersOf(await procedureRows(client, "get_room_members"))),

    setLook: mapped(async (look: Look) => {
      if (look.builder) {
        const b = look.builder;
        await callProcedure(client, "set_build", { p_style: b.style, p_skin: b.skin, p_hair: b.hair, p_eye: b.eye });
        return;
      }
      await callProcedure(client, "set_look", {
        p_gender: look.gender,
        p_hair: look.hair,
        p_hair_colour: look.hairColour,
        p_facial: look.facial,
        p_accessory: look.accessory,
        p_skin: look.skin,
        p_outfit: look.outfit,
      });
    }),

    getLooks: mapped(async (userIds: readonly string[]) => {
      const looks: LookRow[] = [];
      for (let i = 0; i < userIds.length; i += LOOKS_BATCH) {
        const batch = userIds.slice(i, i + LOOKS_BATCH);
        looks.push(...(await procedureRows(client, "get_looks", { p_user_ids: batch })));
      }
      const custom: LookCustomRow[] = [];
      for (let i = 0; i < userIds.length; i += LOOKS_BATCH) {
        const batch = userIds.slice(i, i + LOOKS_BATCH);
        custom.push(...(await procedureRows(client, "get_looks_custom", { p_user_ids: batch })));
      }
      return readers.looks(looks, custom);
    }),

    sitDown: mapped(async () => {
      const row = requiredRow(await procedureRow(client, "sit_down"), GENERIC_ERROR_TEXT);
      return { visitId: row.visit_id, needsCheckIn: row.needs_check_in === true };
    }),

    leaveRoom: mapped(async () => {
      await callProcedure(client, "leave_room");
    }),
    setAway: mapped(async (away: boolean) => {
      await callProcedure(client, "set_away", { p_away: away });
    }),
    heartbeat: mapped(async () => ({ visitOpen: (await procedureRow(client, "heartbeat"))?.visit_open === true })),
    checkIn: mapped(async (text: string) => {
      await callProcedure(client, "check_in", { p_working_on: text });
    }),
    setPose: mapped(async (pose: string, ...rest: [text?: string | null]) => {
      // Only an explicit text argument touches the status text; null clears it.
      const args: Procedures["set_pose"]["args"] = { p_pose: pose };
      if (rest.length > 0) args.p_text = rest[0] ?? "";
      await callProcedure(client, "set_pose", args);
    }),
    openRoomChannel: (roomId, userId, handlers) => openChannel(roomId, userId, handlers, { client }),
    getDoneToday: mapped(async (userId: string) =>
      (await procedureRows(client, "get_done_today", { p_user: userId })).map(doneLineOf),
    ),
    markDone: mapped(async (text: string) => {
      const row = readRow<DoneRow>(await callProcedure(client, "mark_done", { p_text: text.trim() }));
      if (!row) throw new Error("mark_done returned no row");
      return doneLineOf(row);
    }),
    shareInvite: mapped(async () => {
      const row = await procedureRow(client, "share_invite");
      if (!row?.invite_url) throw new Error("share_invite returned no link");
      let code = row.invite_code ?? null;
      if (!code) {
        const answer = await callProcedure(client, "my_invite_code");
        code = typeof answer === "string" && answer !== "" ? answer : null;
      }
      return { url: row.invite_url, code };
    }),
    setChatMuted: mapped(async (muted: boolean) => {
      await callProcedure(client, "set_chat_muted", { p_muted: muted });
    }),
    leaveCrew: mapped(async (roomId: string) => {
      const answer = await callProcedure(client, "leave_crew", { p_room_id: roomId });
      return typeof answer === "string" && answer !== "" ? answer : null;
    }),
    setActiveRoom: mapped(async (roomId: string) => {
      await callProcedure(client, "set_active_crew", { p_room_id: roomId });
    }),

    replyOnIt: quickReply(async (threadId: string) => actionIdOf(await callProcedure(client, "reply_on_it", { p_thread_id: threadId }))),
    replyWave: quickReply(async (userId: string) => actionIdOf(await callProcedure(client, "reply_wave", { p_user: userId }))),
    replyCheer: quickReply(async (postId: string) => (await callProcedure(client, "reply_cheer", { p_post_id: postId })) === true),
    undoReplyAction: mapped(async (actionId: string) => {
      await callProcedure(client, "undo_reply_action", { p_action_id: actionId });
    }),
    getOnIt: mapped(async (threadIds: readonly string[]) => {
      if (threadIds.length === 0) return [];
      const rows = await procedureRows(client, "get_on_it", { p_thread_ids: [...threadIds] });
      const text = (v: unknown) => (typeof v === "string" ? v : "");
      return rows.map((row) => ({ threadId: text(row.thread_id), userId: text(row.user_id), name: text(row.name), createdAt: text(row.created_at) }));
    }),

    async sendPlay(play) {
      try {
        await callProcedure(client, "send_play", play);
        return true;
      } catch {
        return false;
      }
    },

    acceptTerms: mapped(async () => {
      await callProcedure(client, "accept_terms");
    }),
    acceptLegalVersion: mapped(async (version: number) => {
      await callProcedure(client, "accept_legal_version", { p_version: version });
    }),

    updateProfile: mapped(async (fields: ProfileFields) => {
      await callProcedure(client, "update_profile", {
        p_name: fields.name,
        p_profession: fields.profession,
        p_work_line: fields.workLine,
        p_avatar_id: fields.avatarId,
        p_pet: fields.pet,
        p_pet_name: fields.petName,
        p_time_zone: fields.timeZone,
      });
      if (fields.askMeAbout !== undefined) {
        await callProcedure(client, "save_workroom_profile", {
          p_name: fields.name ?? "",
          p_profession: fields.profession ?? "",
          p_work_line: fields.workLine ?? "",
          p_ask_me_about: fields.askMeAbout,
        });
      }
    }),

    setStruggles: mapped(async (keys: readonly string[], other?: string | null) => {
      const text = (other ?? "").trim();
      await callProcedure(client, "set_struggle", { p_struggles: [...keys], p_other: text === "" ? undefined : text });
    }),
    finishOnboarding: mapped(async () => {
      await callProcedure(client, "finish_onboarding");
    }),
    createRoom: mapped(async (room: { name: string; theme: string }) => {
      const row = await procedureRow(client, "create_my_crew", { p_name: room.name, p_theme: room.theme });
      return requiredRow(row, "The room could not be made. Try again.", "invite_not_found").room_id;
    }),
    joinWithCode: mapped(async (code: string) => {
      const row = await procedureRow(client, "join_crew", { p_token: code });
      return requiredRow(row, "That code doesn't match a room. Check it and try again.", "invite_not_found").room_id;
    }),
    joinPublicRoom: mapped(async (roomId: string, note?: string | null) => {
      const answer = await callProcedure(client, "request_to_join", { p_room: roomId, p_note: note ?? null });
      return answer === "requested" ? "requested" : "joined";
    }),
    listPublicRooms: mapped(async (query?: string) => {
      const text = (query ?? "").trim();
      const rows = await procedureRows(client, "list_public_crews", { p_limit: 30, p_query: text === "" ? undefined : text });
      return rows.map(publicRoomOf);
    }),
    getMyRooms: mapped(async () => (await procedureRows(client, "get_my_crews")).map(roomSummaryOf)),
    getForYou: mapped(async () => (await procedureRows(client, "get_for_you", { p_limit: 4 })).map(forYouOf)),
    getRecentPeople: mapped(async () =>
      (await procedureRows(client, "get_recent_people", { p_days: 7 })).map(recentPersonOf),
    ),

    listMessages: mapped(async (roomId: string, page: { before?: MessageCursor; limit?: number } = {}) => {
      let query = client.from("messages").select(MESSAGE_COLUMNS).eq("room_id", roomId);
      if (page.before) query = query.or(beforeCursorFilter(page.before));
      const { data, error } = await query
        .order("created_at", { ascending: false })
        .order("id", { ascending: false })
        .limit(page.limit ?? CHAT_PAGE_SIZE);
      if (error) throw error;
      return readRows<MessageRow>(data)
        .map((row) => readers.chatLine(row))
        .filter((line): line is ChatLine => line !== null);
    }),
    sendMessage: mapped(async (id: string, body: string, roomId: string) => {
      const row = readRow<MessageRow>(await callProcedure(client, "send_message", { p_id: id, p_body: body, p_room_id: roomId }));
      const line = row ? readers.chatLine(row) : null;
      if (!line) throw new Error("send_message returned no row");
      return line;
    }),
    markChatRead: mapped(async () => {
      await callProcedure(client, "mark_chat_read");
    }),
    ...inboxForwards(createInboxApi(client)),
  };
  return facade;
}
