// @vitest-environment node
// Rarederuza, running a room and hiding people through the real facade,
// against the local backend with the demo room: Dana (the demo account) and
// Maya, who started the Greenhouse, with Leo and Sam beside them. The cases
// build on each other in order, as two people's sessions would.

import type { SupabaseClient } from "@supabase/supabase-js";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { signedInClient, startLocalBackend, type LocalBackend } from "../../testing/localBackend";
import { createThreadsApi } from "../../shared/threads/threadsApi";
import { facadeReaders } from "../root/facadeReaders";
import { createBackendFacade, type BackendFacade } from "./backendFacade";

const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const DANA = "00000000-0000-4000-8000-000000000001";
const MAYA = "00000000-0000-4000-8000-000000000002";
const SAM = "00000000-0000-4000-8000-000000000004";

let backend: LocalBackend | undefined;
let danaClient: SupabaseClient;
let mayaClient: SupabaseClient;
let dana: BackendFacade;
let maya: BackendFacade;

const facadeOf = (client: SupabaseClient) =>
  createBackendFacade({ client, clearStoredSession: async () => {}, readers: facadeReaders });

beforeAll(async () => {
  backend = await startLocalBackend();
  danaClient = await signedInClient(backend.url, "demo@rarederuza.test");
  mayaClient = await signedInClient(backend.url, "maya@rarederuza.test");
  dana = facadeOf(danaClient);
  maya = facadeOf(mayaClient);
}, 120_000);

afterAll(async () => {
  for (const client of [danaClient, mayaClient]) await client?.removeAllChannels();
  backend?.stop();
});

describe("two rarederuza", () => {
  it("ask, see the request on the other side, and are linked once it is accepted", async () => {
    expect(await dana.requestQuillmoor(MAYA)).toBe("requested");
    const requests = await maya.myQuillmoorRequests();
    expect(requests).toEqual([expect.objectContaining({ userId: DANA, name: "Dana" })]);
    expect(await maya.getQuillmoorState([DANA])).toEqual({ [DANA]: "request_received" });
    expect(await dana.getQuillmoorState([MAYA])).toEqual({ [MAYA]: "request_sent" });
    expect((await maya.getPeopleSummary()).quillmoorRequests).toBe(1);

    await maya.respondQuillmoorRequest(requests[0]!.requestId, true);
    expect(await dana.getQuillmoorState([MAYA])).toEqual({ [MAYA]: "quillmoor" });
    expect(await maya.getQuillmoorState([DANA])).toEqual({ [DANA]: "quillmoor" });
    expect((await maya.getPeopleSummary()).quillmoorRequests).toBe(0);
  });

  it("keep their date and mute through a removal and its undo", async () => {
    await dana.setQuillmoorMuted(MAYA, true);
    const [before] = await dana.getRarederuza();
    expect(before).toMatchObject({ userId: MAYA, muted: true, since: expect.any(String) });
    await dana.removeQuillmoor(MAYA);
    expect(await maya.getQuillmoorState([DANA])).toEqual({ [DANA]: "none" });
    await dana.undoRemoveQuillmoor(MAYA);
    const [after] = await dana.getRarederuza();
    expect(after).toMatchObject({ userId: MAYA, muted: true, since: before!.since });
  });
});

describe("running the Greenhouse", () => {
  it("tells someone who did not start the room that only its starter can", async () => {
    await expect(dana.setRoomVisibility(GREENHOUSE, "public", false, "Come in")).rejects.toMatchObject({
      message: "Only the person who started this room can do that.",
    });
  });

  it("tells the starter that someone who left is no longer in the room", async () => {
    const sam = facadeOf(await signedInClient(backend!.url, "sam@rarederuza.test"));
    await sam.leaveCrew(GREENHOUSE);
    await expect(maya.removeRoomMember(GREENHOUSE, SAM)).rejects.toMatchObject({
      message: "That person is no longer in this room.",
    });
  });
});

describe("hiding someone's messages", () => {
  it("takes their lines and status posts out of the hider's reads, and says so in the member list", async () => {
    await maya.sitDown();
    await maya.checkIn("Fixing the login bug");
    const line = await maya.sendMessage(crypto.randomUUID(), "hello from Maya", GREENHOUSE);
    const threads = createThreadsApi(danaClient);
    const mayaLines = async () => (await dana.listMessages(GREENHOUSE)).filter((l) => l.authorId === MAYA);
    const mayaPosts = async () => (await threads.getDiscussions()).filter((p) => p.authorId === MAYA);
    expect((await mayaLines()).map((l) => l.id)).toContain(line.id);
    expect((await mayaPosts()).length).toBeGreaterThan(0);

    const { error } = await danaClient.rpc("hide_person", { p_user_id: MAYA, p_scope: "messages" });
    expect(error).toBeNull();
    expect(await mayaLines()).toEqual([]);
    expect(await mayaPosts()).toEqual([]);
    expect((await dana.getRoomMembers()).find((m) => m.userId === MAYA)?.hiddenScope).toBe("messages");
    expect((await dana.listRoomPeople()).find((m) => m.userId === MAYA)?.hiddenScope).toBe("messages");

    await dana.unhidePerson(MAYA);
    expect((await mayaLines()).map((l) => l.id)).toContain(line.id);
  });
});

describe("two rooms", () => {
  it("read each room's own starter, and keep a person's days to the rooms shared", async () => {
    const mine = await dana.createRoom({ name: "Dana's desk", theme: "tatami" });
    expect(await dana.readRoomLook(GREENHOUSE)).toEqual({ startedBy: MAYA, theme: "greenhouse" });
    expect(await dana.readRoomLook(mine)).toEqual({ startedBy: DANA, theme: "tatami" });
    expect(await maya.readRoomLook(mine)).toBeNull();

    await dana.sitDown();
    await dana.checkIn("Sketching alone");
    const ownDays = await dana.personHistory(DANA);
    expect(ownDays.map((d) => d.roomId)).toContain(mine);
    const seenByMaya = await maya.personHistory(DANA);
    expect(seenByMaya.map((d) => d.roomId)).not.toContain(mine);
    expect(seenByMaya.every((d) => d.roomId === GREENHOUSE)).toBe(true);
  });
});
