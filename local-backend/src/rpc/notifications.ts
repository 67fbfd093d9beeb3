import type { Registry } from "./registry.js";

// The inbox: notifications of one person and the counts the people screen shows.

export function registerNotifications(r: Registry): void {
  r.define("get_notifications", "p_limit", (call) => {
    const limit = call.int("p_limit", { min: 1, max: 200 })!;
    return call.b.store
      .filter("notifications", (n) => n.user_id === call.uid)
      .sort((a, b) => String(b.created_at).localeCompare(String(a.created_at)))
      .slice(0, limit)
      .map((n) => ({
        id: n.id,
        kind: n.kind,
        silent: n.silent === true,
        created_at: n.created_at,
        read_at: n.read_at,
        room_id: n.room_id,
        actor_id: n.actor_id,
        payload: n.payload,
      }));
  });

  r.define("mark_notifications_read", "p_ids", (call) => {
    const ids = new Set(call.uuidList("p_ids"));
    const now = call.b.db.now();
    for (const n of call.b.store.filter("notifications", (x) => x.user_id === call.uid && ids.has(x.id as string) && x.read_at === null)) {
      call.b.store.update("notifications", n, { read_at: now });
    }
  });

  r.define("get_people_summary", "", (call) => {
    const { db, store } = call.b;
    const myRooms = new Set(db.roomsOf(call.uid).map((m) => m.room_id));
    return [
      {
        // Room invitations and quillmoor requests are not kept by this service yet: there are none to count.
        crew_invites: 0,
        quillmoor_requests: 0,
        help_requests: store.filter(
          "stuck_threads",
          (t) => myRooms.has(t.room_id) && t.user_id !== call.uid && t.solved_at === null && t.closed_at === null,
        ).length,
        new_rarederuza: 0,
        unread_notifications: store.filter("notifications", (n) => n.user_id === call.uid && n.read_at === null).length,
      },
    ];
  });
}
