import { PGlite } from "@electric-sql/pglite";
import { pgcrypto } from "@electric-sql/pglite/contrib/pgcrypto";
import { readFileSync, readdirSync } from "node:fs";
const db = new PGlite({ extensions: { pgcrypto } });
let t = Date.now();
await db.waitReady; console.log("ready", Date.now() - t);
const files = ["bootstrap/hosted.sql", ...readdirSync("../supabase/migrations").sort().map(f => "../supabase/migrations/" + f), "__follow", "../supabase/seed.sql"];
for (const f of files) {
  t = Date.now();
  if (f === "__follow") { await db.exec("select realtime_local.follow_published()"); continue; }
  const text = readFileSync(f, "utf8");
  // statements: split on $$; endings and plain ; at line end outside $$
  const parts = text.split(/(?<=\$\$;)\n/);
  for (const p of parts) {
    try { await db.exec(p); } catch (e) { console.log("FAIL", f, e.message, "\n", p.slice(0, 300)); process.exit(1); }
  }
  console.log(f, Date.now() - t);
}
await db.close();
