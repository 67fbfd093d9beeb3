// The friend-invite procedures. Every call runs through one path, so a
// "feature_off" answer from any of them turns the feature switch off for the
// whole page, and every failure leaves as a `PersonInviteError`.

import { callProcedure, readRow, readRows, type ProcedureName, type Row, type RpcClient } from "../../client/contract";
import {
  claimOf,
  myInviteOf,
  previewOf,
  textOrNull,
  type FreeRange,
  type InviteClaim,
  type InvitePreview,
  type MyInvite,
  type RoomStatus,
  type SlotStatus,
  ROOM_STATUSES,
  SLOT_STATUSES,
} from "./inviteRecords";
import { PersonInviteError, toPersonInviteError } from "./personInviteError";

export interface NewInviteRange {
  startsAt: string;
  endsAt: string;
}

export interface CreatedInvite {
  inviteId: string;
  url: string;
  code: string;
  rangeIds: string[];
  expiresAt: string | null;
}

export interface CreateInviteInput {
  room: string | null;
  ranges: readonly NewInviteRange[];
  minutes: number;
  note: string | null;
  timeZone: string | null;
}

export interface PersonInvitesApi {
  create(input: CreateInviteInput): Promise<CreatedInvite>;
  preview(token: string): Promise<InvitePreview>;
  claim(token: string, start: string | null): Promise<InviteClaim>;
  /** A start of none clears an earlier pick. */
  pickStart(
    token: string,
    start: string | null,
    name: string | null,
    free?: readonly FreeRange[],
  ): Promise<{ status: string; pickedStart: string | null }>;
  revoke(inviteId: string): Promise<void>;
  retryRoom(inviteId: string): Promise<{ roomStatus: RoomStatus; sessionId: string | null; slotStatus: SlotStatus }>;
  myInvites(): Promise<MyInvite[]>;
  resolve(value: string): Promise<"room" | "person" | null>;
  /** The switch as known now; the first call starts the one check. */
  enabled(): boolean;
  /** Asks the backend once per page (again after a passing failure). */
  checkEnabled(): Promise<boolean>;
  onEnabledChange(listener: (on: boolean) => void): () => void;
}

const MISSING_FUNCTION = /pgrst202|could not find|does not exist/i;

const rangeArgs = (ranges: readonly { startsAt: string; endsAt: string }[]) =>
  ranges.map((r) => ({ starts_at: r.startsAt, ends_at: r.endsAt }));

export function createPersonInvites(client: () => Promise<RpcClient>): PersonInvitesApi {
  let on = false;
  let settled = false;
  let checking: Promise<boolean> | null = null;
  const listeners = new Set<(on: boolean) => void>();

  const setSwitch = (next: boolean) => {
    if (next === on) return;
    on = next;
    for (const listener of [...listeners]) listener(on);
  };

  // The contract's argument types are checked by the operations below.
  const call = async (name: ProcedureName, args?: Record<string, unknown>): Promise<unknown> => {
    try {
      const rpc = await client();
      return await (callProcedure as (c: RpcClient, n: string, a?: unknown) => Promise<unknown>)(
        rpc,
        name,
        ...(args ? [args] : []),
      );
    } catch (failure) {
      const error = toPersonInviteError(failure);
      if (error.code === "feature_off") setSwitch(false);
      throw error;
    }
  };

  const row = (answer: unknown): Row | null => readRow<Row>(answer);

  const checkEnabled = (): Promise<boolean> => {
    if (settled) return Promise.resolve(on);
    if (checking) return checking;
    checking = (async () => {
      try {
        const rpc = await client();
        const answer = await callProcedure(rpc, "person_invites_enabled");
        settled = true;
        setSwitch(answer === true);
      } catch (failure) {
        // A backend without the function never gains it during this page.
        if (MISSING_FUNCTION.test(messageText(failure))) settled = true;
      } finally {
        checking = null;
      }
      return on;
    })();
    return checking;
  };

  const create = async (input: CreateInviteInput): Promise<CreatedInvite> => {
    const note = input.note?.trim() ? input.note.trim() : null;
    const args = {
      p_room: input.room,
      p_ranges: rangeArgs(input.ranges),
      p_minutes: input.minutes,
      p_note: note,
      p_tz: input.timeZone,
    };
    let answer: unknown;
    try {
      answer = await call("create_person_invite", args);
    } catch (failure) {
      // A clash of generated codes is luck; one more try almost always passes.
      if (!(failure instanceof PersonInviteError) || failure.code !== "invite_code_taken") throw failure;
      answer = await call("create_person_invite", args);
    }
    const r = row(answer);
    const inviteId = textOrNull(r?.invite_id);
    const url = textOrNull(r?.invite_url);
    if (!r || !inviteId || !url) throw new PersonInviteError("unknown");
    return {
      inviteId,
      url,
      code: textOrNull(r.invite_code) ?? "",
      rangeIds: Array.isArray(r.range_ids) ? r.range_ids.filter((v): v is string => typeof v === "string") : [],
      expiresAt: textOrNull(r.expires_at),
    };
  };

  return {
    create,
    preview: async (token) => previewOf(row(await call("preview_person_invite", { p_token: token })) ?? {}),
    claim: async (token, start) => {
      const r = row(await call("claim_person_invite", { p_token: token, p_start: start }));
      if (!r) throw new PersonInviteError("invite_not_found");
      return claimOf(r);
    },
    pickStart: async (token, start, name, free) => {
      // The procedure always takes p_free; null says "no free time given".
      const args: Record<string, unknown> = {
        p_token: token,
        p_start: start,
        p_name: name,
        p_free: free ? rangeArgs(free) : null,
      };
      const r = row(await call("pick_person_invite_start", args)) ?? {};
      return { status: textOrNull(r.status) ?? "ok", pickedStart: textOrNull(r.picked_start) };
    },
    revoke: async (inviteId) => {
      await call("revoke_person_invite", { p_invite: inviteId });
    },
    retryRoom: async (inviteId) => {
      const r = row(await call("retry_person_invite_room", { p_invite: inviteId })) ?? {};
      return {
        roomStatus: ROOM_STATUSES.includes(r.room_status as RoomStatus) ? (r.room_status as RoomStatus) : "joined",
        sessionId: textOrNull(r.session_id),
        slotStatus: SLOT_STATUSES.includes(r.slot_status as SlotStatus) ? (r.slot_status as SlotStatus) : "none",
      };
    },
    myInvites: async () =>
      readRows<Row>(await call("my_person_invites"))
        .map(myInviteOf)
        .filter((v): v is MyInvite => v !== null),
    resolve: async (value) => {
      const answer = await call("resolve_invite", { p_value: value });
      const r = row(answer);
      const kind = typeof answer === "string" ? answer : (textOrNull(r?.kind) ?? textOrNull(r?.resolve_invite));
      return kind === "room" || kind === "person" ? kind : null;
    },
    enabled: () => {
      void checkEnabled();
      return on;
    },
    checkEnabled,
    onEnabledChange: (listener) => {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
  };
}

function messageText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  if (failure && typeof failure === "object") {
    const r = failure as Record<string, unknown>;
    return [r.message, r.details, r.hint, r.code].filter((v) => typeof v === "string").join(" ");
  }
  return String(failure);
}

/** The page's one instance, on the shared client loaded at first use. */
