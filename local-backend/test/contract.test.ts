import { readFileSync } from "node:fs";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { PROCEDURE_ARGS, type ProcedureName } from "../../web/src/client/contract.js";
import type { RunningBackend } from "../src/server.js";
import { client, rpcError, start } from "./helpers.js";

// The database answers the web app's contract: every function of the public
// schema is a procedure the app calls, taking exactly the arguments the app
// sends, and none that the backend served before is missing.

/** Procedures served before the backend became SQL, with their arguments ("?" for those the app may leave out). */
const SERVED_BEFORE = JSON.parse(readFileSync(new URL("./fixtures/served-procedures.json", import.meta.url), "utf8")) as Record<string, string[]>;

/** Called by the project's serverless functions, not by the app. */
const BEHIND_FUNCTIONS = new Set([
  "delete_account",
  "gen_job_start",
  "gen_job_upload_path",
  "gen_job_submit",
  "gen_job_redraw",
  "gen_job_keep",
  "gen_job_leave",
  "record_photo_consent",
  "gen_service_drawn",
  "gen_service_kept",
  "gen_service_failed",
  "gen_service_advance",
  "gen_service_parts",
]);

type Fn = { name: string; args: string[] };

let server: RunningBackend;
let functions: Map<string, Fn>;

beforeAll(async () => {
  server = await start();
  const rows = await server.backend.sql.asOwner((sql) =>
    sql.query<{ name: string; names: string[] | null; defaults: number }>(
      `select p.proname as name, p.proargnames as names, p.pronargdefaults as defaults
       from pg_proc p join pg_namespace n on n.oid = p.pronamespace where n.nspname = 'public' and p.prokind = 'f'`,
    ),
  );
  functions = new Map(
    rows.map((r) => {
      const names = r.names ?? [];
      return [r.name, { name: r.name, args: names.map((a, i) => (i >= names.length - r.defaults ? `${a}?` : a)) }];
    }),
  );
});
afterAll(async () => server.stop());

const sorted = (xs: readonly string[]) => [...xs].sort().join(", ");

describe("procedures against the app's contract", () => {
  it("has only procedures of the contract in the public schema, each with the contract's arguments", () => {
    const mismatches: string[] = [];
    for (const fn of functions.values()) {
      if (BEHIND_FUNCTIONS.has(fn.name)) continue;
      const spec = PROCEDURE_ARGS[fn.name as ProcedureName] as readonly string[] | undefined;
      if (!spec) {
        mismatches.push(`${fn.name} is not in the contract`);
        continue;
      }
      // An argument the app may leave out has a default; one it always sends may have one too.
      const all = spec.map((a) => a.replace(/\?$/, ""));
      const takes = fn.args.map((a) => a.replace(/\?$/, ""));
      if (sorted(takes) !== sorted(all)) mismatches.push(`${fn.name}: takes ${takes} but the app sends ${all}`);
      const leftOut = spec.filter((a) => a.endsWith("?")).map((a) => a.slice(0, -1));
      const lacking = leftOut.filter((a) => !fn.args.includes(`${a}?`));
      if (lacking.length > 0) mismatches.push(`${fn.name}: needs ${lacking} that the app may leave out`);
    }
    expect(mismatches).toEqual([]);
  });

  it("finds every procedure the backend served before, with the same arguments", () => {
    const missing: string[] = [];
    for (const [name, args] of Object.entries(SERVED_BEFORE)) {
      const fn = functions.get(name);
      if (!fn) missing.push(`${name} is missing`);
      else if (sorted(fn.args) !== sorted(args)) missing.push(`${name}: takes ${fn.args} instead of ${args}`);
    }
    expect(Object.keys(SERVED_BEFORE)).toHaveLength(86);
    expect(missing).toEqual([]);
  });

  it("answers a contract procedure it does not run yet as a missing function", async () => {
    const unbuilt = (Object.keys(PROCEDURE_ARGS) as ProcedureName[]).find((n) => !functions.has(n))!;
    const err = await rpcError(client(server), unbuilt, {});
    expect(err.code).toBe("PGRST202");
  });
});
