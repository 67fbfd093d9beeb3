// The engine's one door to the hosted backend. Each operation is one
// procedure call, one table read or one auth call on the shared client; rows
// become the program's records here, and every failure leaves as a
// `BackendError` so that the engine branches on codes, never on backend text.
// The operations are written one domain per file; the facade is all of them.

import { authOps, type AuthOps } from "./authFacade";
import { chatOps, type ChatOps } from "./chatFacade";
import { decorOps, type DecorOps } from "./decorFacade";
import { deskOps, type DeskOps } from "./deskFacade";
import type { FacadeDeps } from "./facadeParts";
import { inboxOps, type InboxOps } from "./inboxFacade";
import { plansOps, type PlansOps } from "./plansFacade";
import { homeOps, type HomeOps } from "./homeFacade";
import { profileOps, type ProfileOps } from "./profileFacade";
import { rarederuzaOps, type RarederuzaOps } from "./rarederuzaFacade";
import { replyOps, type ReplyOps } from "./repliesFacade";
import { roomAdminOps, type RoomAdminOps } from "./roomAdminFacade";
import { roomInfoOps, type RoomInfoOps } from "./roomInfoFacade";
import { roomOps, type RoomOps } from "./roomsFacade";

export type { AuthChangeKind, AuthChangeListener, SessionRef } from "./authFacade";
export type { MessageCursor } from "./chatFacade";
export type { DecorFeed, MadeItem } from "./decorFacade";
export type { FacadeDeps, FacadeReaders } from "./facadeParts";
export type { ProfileFields } from "./profileFacade";
export type { OnIt } from "./repliesFacade";
export type { RoomInfoFields } from "./roomInfoFacade";
export type { PostPlanInput, ReschedulePlanInput, UpcomingPlansQuery, UsualTimesQuery } from "./plansFacade";

export type BackendFacade = {
  /** True only for a demo facade; this build has none. */
  readonly mock: boolean;
} & AuthOps &
  ProfileOps &
  DeskOps &
  RoomOps &
  ChatOps &
  ReplyOps &
  InboxOps &
  DecorOps &
  RarederuzaOps &
  RoomInfoOps &
  RoomAdminOps &
  PlansOps &
  HomeOps;

export function createBackendFacade(deps: FacadeDeps): BackendFacade {
  return {
    mock: false,
    ...authOps(deps),
    ...profileOps(deps),
    ...deskOps(deps),
    ...roomOps(deps),
    ...chatOps(deps),
    ...replyOps(deps),
    ...inboxOps(deps),
    ...decorOps(deps),
    ...rarederuzaOps(deps),
    ...roomInfoOps(deps),
    ...roomAdminOps(deps),
    ...plansOps(deps),
    ...homeOps(deps),
  };
}
