// A second person in the demo room, signed in through the official client
// the way another device would be: Maya, with an e-mail code read back
// through the local backend's test control (the benchmarks start it in test
// mode). She sits at her desk and changes what she is working on, so the
// program under test has someone to follow and to cheer.
import path from "node:path";
import { pathToFileURL } from "node:url";
import { BACKEND, root, settings } from "./program.mjs";

const MAYA = { email: "maya@rarederuza.test", id: "00000000-0000-4000-8000-000000000002" };

async function createClient() {
  const modules = path.join(root, "local-backend/node_modules");
  const { createClient } = await import(pathToFileURL(path.join(modules, "@supabase/supabase-js/dist/index.mjs")).href);
  // Node 20 has no WebSocket of its own; the realtime client takes ws's.
  const { default: WebSocket } = await import(pathToFileURL(path.join(modules, "ws/wrapper.mjs")).href);
  return createClient(BACKEND, settings.anonKey, {
    auth: { persistSession: false, autoRefreshToken: true },
    realtime: { transport: WebSocket },
  });
}

async function rpc(client, name, args) {
  const { data, error } = await client.rpc(name, args);
  if (error) throw new Error(`${name}: ${error.message}`);
  return data;
}

/** Signs Maya in and seats her; resolves to her session, or throws with the reason. */
export async function secondClient() {
  const client = await createClient();
  const sent = await client.auth.signInWithOtp({ email: MAYA.email, options: { shouldCreateUser: false } });
  if (sent.error) throw new Error(`sending the code: ${sent.error.message}`);
  const answer = await fetch(`${BACKEND}/__test/email-code?email=${encodeURIComponent(MAYA.email)}`);
  if (!answer.ok) throw new Error(`the backend shows no code (is it in test mode?): ${answer.status}`);
  const { code } = await answer.json();
  const verified = await client.auth.verifyOtp({ email: MAYA.email, token: code, type: "email" });
  if (verified.error) throw new Error(`signing in: ${verified.error.message}`);
  await rpc(client, "sit_down");
  let n = 0;
  return {
    id: MAYA.id,
    /** A celebration the other person can cheer. */
    celebrate: () => rpc(client, "set_pose", { p_pose: "celebrating", p_text: "Shipped the login fix" }),
    /** At work on something new. */
    nextText: () => rpc(client, "set_pose", { p_pose: "working", p_text: `Reviewing change ${++n}` }),
    async stop() {
      await Promise.resolve(client.rpc("leave_room")).catch(() => {});
      await Promise.resolve(client.auth.signOut()).catch(() => {});
      await Promise.resolve(client.removeAllChannels()).catch(() => {});
    },
  };
}
