import { describe, expect, it, vi } from "vitest";
import {
  callProcedure,
  DECOR_CHANNEL,
  INBOX_CHANNEL,
  PLAY_CHANNEL,
  PROCEDURE_ARGS,
  PROCEDURE_NAMES,
  procedureRow,
  procedureRows,
  publicObjectUrl,
  readRow,
  readRows,
  ROOM_CHANNEL,
  TODAY_CHANNEL,
  type RpcClient,
} from "./contract";

// The backend's procedures as the program calls them, one per line: name, then
// its arguments in the order passed ("?" = sent only when present).
const EXPECTED = `
get_me | accept_terms | get_legal_status | accept_legal_version p_version | set_chat_review_consent p_on
update_profile p_name? p_profession? p_work_line? p_avatar_id? p_pet? p_pet_name? p_time_zone? p_links?
save_workroom_profile p_name p_profession p_work_line p_ask_me_about | set_struggle p_struggles p_other?
finish_onboarding | get_workroom_profiles | get_crew_history p_days | set_cover_theme p_theme | clear_pet
profile_stats | my_referral | register_device p_device | app_requirement p_platform p_version
get_looks p_user_ids | set_look p_gender p_hair p_hair_colour p_facial p_accessory p_skin p_outfit
set_build p_style p_skin p_hair p_eye | get_looks_custom p_user_ids | use_photo_character p_on
delete_photo_character | use_custom_pet p_id | delete_custom_pet p_id | gem_balance
get_my_room | get_room_members | sit_down | leave_room | set_away p_away | heartbeat | check_in p_working_on
set_pose p_pose p_text? | get_done_today p_user | mark_done p_text | i_hold_a_desk p_room
send_play p_kind p_to p_outcome p_land_x? p_land_y?
create_my_crew p_name p_theme | join_crew p_token | list_public_crews p_limit p_query? | get_my_crews
set_active_crew p_room_id | leave_crew p_room_id | share_invite | my_invite_code | request_to_join p_room p_note
get_for_you p_limit | get_recent_people p_days | get_room_info p_room
set_room_info p_room p_intent p_about p_host_days p_host_from p_host_to p_host_tz | get_room_who_inside p_room
invite_known_user p_room p_user | my_crew_invites | respond_crew_invite p_invite_id p_accept
get_crew_people p_room_id | preview_invite p_token | cancel_join_request p_room | sit_in_house_topic p_topic
report_room p_room | set_crew_visibility p_room p_visibility p_approve p_about | set_room_theme p_theme
list_join_requests p_room | decide_join_request p_request p_approve | report_join_request p_request
remove_room_member p_room p_user | my_join_requests
send_message p_id p_body p_room_id | mark_chat_read | set_chat_muted p_muted | report_message p_message_id
reply_on_it p_thread_id | reply_wave p_user | reply_cheer p_post_id | undo_reply_action p_action_id
get_on_it p_thread_ids
list_stuck_thread p_thread_id | send_stuck_message p_id p_thread_id p_body | mark_solved p_thread_id p_text?
say_congrats p_thread_id p_note? | cheered_by p_thread_id | stuck_helper_options p_thread_id
record_stuck_helpers p_thread_id p_helper_ids | get_status_discussions
get_status_replies p_post_id p_before? p_before_id? | send_status_reply p_id p_post_id p_body
toggle_status_cheer p_post_id | mark_status_replies_read p_post_id p_seen_at
today_get p_user | today_room p_room | today_save p_done p_add p_order p_drop p_edit | today_stuck p_id p_note
today_unstuck p_id p_helper_ids p_thanks | today_undo_done p_id | today_cheer p_id p_room | today_uncheer p_id
today_room_history p_room p_days | tasks_week p_week_start | task_timeline p_item
post_plan p_room p_title p_local_date p_start_time p_minutes p_repeat p_weekdays p_tz
reschedule_plan p_plan p_for_date p_expected_start p_expected_room p_room p_local_date p_start_time p_tz
cancel_plan p_plan p_for_date | get_upcoming_plans p_scope p_room p_days | get_usual_times p_scope p_room p_weeks
suggest_plan_slots p_room p_minutes p_days | list_upcoming_sessions | rsvp_session p_session p_for_date
unrsvp_session p_session p_for_date | get_room_availability p_room p_from p_days
set_availability p_date p_ranges p_tz | request_availability p_room p_user p_date
get_rarederuza | request_quillmoor p_user | respond_quillmoor_request p_request p_accept
cancel_quillmoor_request p_user | my_quillmoor_requests | get_quillmoor_state p_user_ids | remove_quillmoor p_user
undo_remove_quillmoor p_user | set_quillmoor_muted p_user p_muted | ack_new_rarederuza | get_whos_in_now
get_person_history p_user_id p_days | hide_person p_user_id p_scope | unhide_person p_user_id
report_person p_user_id | get_again_prompt | answer_again p_answers | give_kudos p_receiver p_room_id p_tags
get_notifications p_limit | mark_notifications_read p_ids | get_people_summary | get_push_prefs
set_push_pref p_kind p_on | set_quiet_hours p_on p_start p_end | set_share_usual_hours p_on | set_heads_up p_on
person_invites_enabled | create_person_invite p_room p_ranges p_minutes p_note p_tz | preview_person_invite p_token
claim_person_invite p_token p_start | pick_person_invite_start p_token p_start p_name p_free
revoke_person_invite p_invite | retry_person_invite_room p_invite | my_person_invites | resolve_invite p_value
list_my_room_art p_room | get_room_art p_room | choose_room_art p_room p_art_id | can_decorate p_room
list_room_decor_v2 p_room | list_room_decor p_room | list_room_items p_room | place_decor p_room p_item_key p_x p_y
place_custom_decor p_room p_item p_x p_y p_scale | move_decor p_id p_x p_y | update_custom_decor p_id p_x p_y p_scale
remove_decor p_id | delete_custom_item p_item
send_feedback p_kind p_body p_app_version p_platform p_screen | get_feature_requests | get_my_idea_updates p_days
toggle_feature_vote p_request_id
`;

function expected(): Map<string, string[]> {
  const out = new Map<string, string[]>();
  for (const entry of EXPECTED.split(/[|\n]/)
    .map((s) => s.trim())
    .filter((s) => s !== "")) {
    const [name, ...args] = entry.split(/\s+/);
    out.set(name!, args);
  }
  return out;
}

function fakeClient(answer: { data: unknown; error: unknown }) {
  const rpc = vi.fn((_name: string, _args?: Record<string, unknown>) => Promise.resolve(answer));
  return { client: { rpc } satisfies RpcClient, rpc };
}

describe("the procedure list", () => {
  it("names every procedure the program calls, with its arguments in order", () => {
    const want = expected();
    expect(want.size).toBe(163);
    expect([...PROCEDURE_NAMES].sort()).toEqual([...want.keys()].sort());
    for (const [name, args] of want)
      expect([name, [...PROCEDURE_ARGS[name as keyof typeof PROCEDURE_ARGS]]]).toEqual([name, args]);
  });

  it("prefixes every argument with p_", () => {
    const bad = PROCEDURE_NAMES.flatMap((n) =>
      PROCEDURE_ARGS[n].filter((a) => !/^p_[a-z_0-9]+\??$/.test(a)).map((a) => `${n}.${a}`),
    );
    expect(bad).toEqual([]);
  });
});

describe("calling a procedure", () => {
  it("sends no argument object to a procedure that takes none, and leaves out absent optional arguments", async () => {
    const { client, rpc } = fakeClient({ data: [], error: null });
    await callProcedure(client, "get_me");
    expect(rpc).toHaveBeenLastCalledWith("get_me");
    await callProcedure(client, "set_pose", { p_pose: "working", p_text: undefined });
    expect(rpc).toHaveBeenLastCalledWith("set_pose", { p_pose: "working" });
    await callProcedure(client, "set_pose", { p_pose: "working", p_text: "" });
    expect(rpc).toHaveBeenLastCalledWith("set_pose", { p_pose: "working", p_text: "" });
  });

  it("throws the backend's error object as it came", async () => {
    const failure = { code: "P0001", message: "desks_full", details: null, hint: null };
    const { client } = fakeClient({ data: null, error: failure });
    await expect(callProcedure(client, "sit_down")).rejects.toBe(failure);
  });

  it.each([
    ["a list", [{ room_id: "r1" }, { room_id: "r2" }], [{ room_id: "r1" }, { room_id: "r2" }], { room_id: "r1" }],
    ["a single object", { room_id: "r1" }, [], { room_id: "r1" }],
    ["an empty list", [], [], null],
    ["nothing", null, [], null],
    ["a plain value", "r1", [], null],
  ])("reads %s as rows and as one row", async (_label, data, rows, row) => {
    expect(readRows(data)).toEqual(rows);
    expect(readRow(data)).toEqual(row);
    const { client } = fakeClient({ data, error: null });
    expect(await procedureRows(client, "get_my_crews")).toEqual(rows);
    expect(await procedureRow(client, "get_my_room")).toEqual(row);
  });
});

describe("channels and storage", () => {
  it("names the room and play channels by the room, and the per-window ones with a fresh counter", () => {
    expect(ROOM_CHANNEL.name("r1")).toBe("room:r1");
    expect(PLAY_CHANNEL.name("r1")).toBe("play:r1");
    expect(ROOM_CHANNEL.rowChanges("r1").map((c) => `${c.table} ${c.filter}`)).toEqual([
      "visits room_id=eq.r1",
      "check_ins room_id=eq.r1",
      "messages room_id=eq.r1",
    ]);
    const first = DECOR_CHANNEL.name("r1");
    const second = DECOR_CHANNEL.name("r1");
    expect(first).toMatch(/^decor:r1:\d+$/);
    expect(second).not.toBe(first);
    expect(TODAY_CHANNEL.name(null)).toMatch(/^today::\d+$/);
    expect(INBOX_CHANNEL.rowChanges("u1")[0]).toEqual({
      table: "notifications",
      events: ["INSERT", "UPDATE"],
      filter: "user_id=eq.u1",
    });
  });

  it("builds public object addresses from the backend address", () => {
    expect(publicObjectUrl("http://127.0.0.1:54321/", "characters", "catalog.json")).toBe(
      "http://127.0.0.1:54321/storage/v1/object/public/characters/catalog.json",
    );
    expect(publicObjectUrl("", "music", "v3/loops/tatami.m4a")).toBeNull();
  });
});

// Misuse the type checker must refuse; never run.
export function contractTypeChecks(client: RpcClient): void {
  // @ts-expect-error a procedure that takes arguments needs them
  void callProcedure(client, "set_away");
  // @ts-expect-error argument names are the contract's
  void callProcedure(client, "set_away", { away: true });
  // @ts-expect-error a procedure without arguments takes no object
  void callProcedure(client, "get_me", {});
  // @ts-expect-error unknown procedures do not exist
  void callProcedure(client, "get_everything");
  // @ts-expect-error a required argument cannot be left out
  void callProcedure(client, "send_message", { p_id: "x", p_body: "y" });
}
