// The profile's numbers as the backend answers them, read defensively: only
// objects count, texts default to "", numbers to 0, and list entries that are
// not objects are skipped.

export interface RecentRoom {
  id: string;
  name: string;
  theme: string;
  /** How many people are at a desk there now. */
  here: number;
  lastSeen: string | null;
}

export interface WorkedWith {
  userId: string;
  name: string;
  avatarId: number;
  seconds: number;
  lastAt: string | null;
}

export interface ProfileStats {
  helped: number;
  doneWeek: number;
  cheers: number;
  streak: number;
  rooms: RecentRoom[];
  people: WorkedWith[];
}

type Obj = Record<string, unknown>;
const isObj = (v: unknown): v is Obj => v !== null && typeof v === "object" && !Array.isArray(v);
const text = (v: unknown) => (typeof v === "string" ? v : "");
const num = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : 0);
const objects = (v: unknown): Obj[] => (Array.isArray(v) ? v.filter(isObj) : []);

/** "avatar-<1 or 2 digits>" gives that head; anything else the first one. */
export function avatarIdOfKey(key: unknown): number {
  const match = /^avatar-(\d{1,2})$/.exec(text(key));
  return match ? Number(match[1]) : 1;
}

export function readProfileStats(answer: unknown): ProfileStats {
  const row = isObj(answer) ? answer : {};
  return {
    helped: num(row.helped),
    doneWeek: num(row.done_this_week),
    cheers: num(row.cheers_this_week),
    streak: num(row.streak_days),
    rooms: objects(row.recent_rooms).map((room) => ({
      id: text(room.room_id),
      name: text(room.name),
      theme: text(room.theme),
      here: Array.isArray(room.here_now) ? room.here_now.length : 0,
      lastSeen: text(room.last_seen) || null,
    })),
    people: objects(row.worked_with).map((person) => ({
      userId: text(person.user_id),
      name: text(person.name).trim() || "Someone",
      avatarId: avatarIdOfKey(person.avatar_key),
      seconds: num(person.minutes_together) * 60,
      lastAt: null,
    })),
  };
}
