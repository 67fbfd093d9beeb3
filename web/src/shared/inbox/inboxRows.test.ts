import { describe, expect, it } from "vitest";
import { parseNotification, peopleSummaryOf, pushPrefsOf } from "./inboxRows";

const row = (kind: string, payload: unknown, extra: Record<string, unknown> = {}) => ({
  id: "n1",
  kind,
  silent: false,
  created_at: "2025-01-01T10:00:00Z",
  read_at: null,
  payload,
  ...extra,
});

describe("parseNotification", () => {
  it.each([
    ["a mention without a message id", row("mention", { room_id: "r" })],
    ["an unknown kind", row("birthday", { room_id: "r" })],
    ["a payload that is a list", row("mention", [])],
    ["a row without created_at", { ...row("mention", { room_id: "r", message_id: "m" }), created_at: undefined }],
    [
      "a rescheduled plan without its old start",
      row("plan_rescheduled", { session_id: "s", for_date: "2025-01-01", starts_at: "x" }),
    ],
    ["an inherited kind name", row("toString", {})],
  ])("drops %s", (_, value) => {
    expect(parseNotification(value)).toBeNull();
  });

  it("reads a mention with defaults for missing texts", () => {
    expect(
      parseNotification(row("mention", { room_id: "r", message_id: "m" }, { silent: true, read_at: "t" })),
    ).toEqual({
      id: "n1",
      kind: "mention",
      silent: true,
      createdAt: "2025-01-01T10:00:00Z",
      readAt: "t",
      payload: {
        roomId: "r",
        messageId: "m",
        roomName: "",
        threadId: null,
        authorId: null,
        authorName: "",
        snippet: "",
      },
    });
  });

  it("takes the row's actor and room where a friend-invite payload lacks them", () => {
    const accepted = parseNotification(
      row("friend_invite_accepted", { invite_id: "i" }, { actor_id: "a", room_id: "r" }),
    );
    expect(accepted?.payload).toMatchObject({
      claimerId: "a",
      roomId: "r",
      roomStatus: "joined",
      slotStatus: "none",
      minutes: null,
    });
    const picked = parseNotification(
      row("friend_invite_picked", {
        invite_id: "i",
        starts_at: "s",
        free: [{ starts_at: "a", ends_at: "b" }, { starts_at: "c" }, 3],
      }),
    );
    expect(picked?.payload).toMatchObject({ free: [{ startsAt: "a", endsAt: "b" }] });
  });
});

describe("summaries and preferences", () => {
  it("reads counts as 0 when missing or unreadable", () => {
    expect(peopleSummaryOf({ unread_notifications: 4, help_requests: "x" as unknown as number })).toEqual({
      crewInvites: 0,
      quillmoorRequests: 0,
      helpRequests: 0,
      newRarederuza: 0,
      unreadNotifications: 4,
    });
  });

  it.each([
    [{}, "22:00", "08:00", false],
    [{ quiet_on: true, quiet_start: "9:00", quiet_end: "07:30:00" }, "22:00", "07:30", true],
    [{ quiet_on: "true", quiet_start: "23:15:00+00" }, "23:15", "08:00", false],
  ])("push prefs %j", (r, start, end, quietOn) => {
    expect(pushPrefsOf(r as never)).toMatchObject({
      quietStart: start,
      quietEnd: end,
      quietOn,
      chat: true,
      mentions: true,
    });
  });

  it("turns a switch off only for an explicit false", () => {
    expect(pushPrefsOf({ chat: false, mentions: null as unknown as boolean })).toMatchObject({
      chat: false,
      mentions: true,
    });
    expect(pushPrefsOf(null).headsUp).toBe(true);
  });
});
