import { describe, expect, it } from "vitest";
import { PROCEDURE_ARGS, type ProcedureName } from "../../web/src/client/contract.js";
import { buildRegistry } from "../src/rpc/index.js";
import type { RunningBackend } from "../src/server.js";
import { client, rpcError, start } from "./helpers.js";

// The server answers the web app's contract: every procedure it runs is one the
// app calls, taking exactly the arguments the app sends.

describe("procedures against the app's contract", () => {
  const registry = buildRegistry();

  it("runs only procedures of the contract, each with the contract's arguments", () => {
    const mismatches: string[] = [];
    for (const [name, proc] of registry.procedures) {
      const spec = PROCEDURE_ARGS[name as ProcedureName] as readonly string[] | undefined;
      if (!spec) {
        mismatches.push(`${name} is not in the contract`);
        continue;
      }
      const required = spec.filter((a) => !a.endsWith("?"));
      const all = spec.map((a) => a.replace(/\?$/, ""));
      if ([...proc.params].sort().join() !== [...all].sort().join()) mismatches.push(`${name}: takes ${[...proc.params]} but the app sends ${all}`);
      if ([...proc.required].sort().join() !== [...required].sort().join()) mismatches.push(`${name}: requires ${[...proc.required]} but the app always sends ${required}`);
    }
    expect(mismatches).toEqual([]);
  });

  it("runs every procedure the app engine calls", () => {
    const engine = [
      "get_me", "accept_terms", "accept_legal_version", "get_legal_status", "update_profile", "save_workroom_profile", "set_struggle",
      "finish_onboarding", "set_look", "set_build", "get_looks", "get_looks_custom", "get_room_art", "create_my_crew", "join_crew",
      "request_to_join", "get_my_room", "get_room_members", "get_my_crews", "set_active_crew", "leave_crew", "sit_down", "set_away",
      "heartbeat", "leave_room", "check_in", "set_pose", "get_done_today", "mark_done", "share_invite", "my_invite_code",
      "send_message", "mark_chat_read", "set_chat_muted", "reply_on_it", "reply_wave", "reply_cheer", "undo_reply_action", "get_on_it",
      "get_status_discussions", "send_status_reply", "send_stuck_message", "send_play", "get_notifications",
      "mark_notifications_read", "get_people_summary", "app_requirement",
    ];
    expect(engine.filter((n) => !registry.procedures.has(n))).toEqual([]);
  });

  it("answers a contract procedure it does not run yet as a missing function", async () => {
    const server: RunningBackend = await start();
    try {
      const unbuilt = (Object.keys(PROCEDURE_ARGS) as ProcedureName[]).find((n) => !registry.procedures.has(n))!;
      const err = await rpcError(client(server), unbuilt, {});
      expect(err.code).toBe("PGRST202");
    } finally {
      await server.stop();
    }
  });
});
