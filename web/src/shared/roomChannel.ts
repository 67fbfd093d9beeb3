// The live feed of one room: presence on the room channel (who sits at a
// desk, with which focus session), the row changes that mean the members
// changed or a chat line arrived, the service's broadcasts, and the separate
// play channel. Each becomes a typed callback; the engine decides what to do.

import type { RealtimeChannel, SupabaseClient } from "@supabase/supabase-js";
import { PLAY_CHANNEL, ROOM_CHANNEL } from "../client/contract";
import type { FocusSession } from "./focus";
import { parseMessageRow, type MessageLine } from "./messageRows";
import { parsePlay, type Play } from "./playRules";
import { parsePresence, type ParsedPresence, type PresenceEntry } from "./presence";
import { announceArt } from "./roomPictures";
import { publishStuckChat, stuckChatEventOf } from "./stuckChatBus";

export type { PresenceEntry, ParsedPresence };

export const CHANGE_DEBOUNCE_MS = 300;

export type ChannelStatus = "SUBSCRIBED" | "TIMED_OUT" | "CLOSED" | "CHANNEL_ERROR";

export interface RoomChannelHandlers {
  onPresence(presence: ParsedPresence): void;
  onMembersChanged(): void;
  onRoomChanged(): void;
  onMessage(line: MessageLine): void;
  onMessageUpdated(line: MessageLine): void;
  onPlay(play: Play): void;
  onStatus(status: ChannelStatus): void;
}

/** What the user tracks: their visit, seated or away, and a running focus session. */
export interface TrackEntry {
  visit_id: string;
  state: "seated" | "away";
  focus?: FocusSession | null;
}

export interface RoomChannel {
  track(entry: TrackEntry): void;
  untrack(): void;
  close(): void;
}

export type ChannelClient = Pick<SupabaseClient, "channel" | "removeChannel">;

export interface RoomChannelOptions {
  /** The window's own backend client when not given. */
  client?: ChannelClient;
  now?: () => number;
}

const ROOM_CHANGE_BROADCASTS = ["member_joined", "member_left", "member_removed", "room_updated"] as const;
const STUCK_BROADCASTS = [
  "stuck_thread_message",
  "stuck_thread_solved",
  "stuck_thread_congrats",
  "status_reply",
] as const;

export function normaliseStatus(status: unknown): ChannelStatus {
  return status === "SUBSCRIBED" || status === "TIMED_OUT" || status === "CLOSED" ? status : "CHANNEL_ERROR";
}

// The realtime client hands back an existing channel for a topic it still
// holds, and a channel that is leaving takes no new listeners. Removals in
// flight are remembered per topic, so reopening a room right after closing
// it waits for the old channel to be gone instead of reusing it.
const removing = new Map<string, Promise<unknown>>();

function removeLater(
  client: ChannelClient,
  topic: string,
  channel: RealtimeChannel,
  onFailure: (error: unknown) => void,
): void {
  const done = Promise.resolve()
    .then(() => client.removeChannel(channel))
    .catch(onFailure)
    .finally(() => {
      if (removing.get(topic) === done) removing.delete(topic);
    });
  removing.set(topic, done);
}

type Listener = (payload: { new?: unknown; payload?: unknown }) => void;
/** The one overloaded method, called with data-driven arguments. */
type Listenable = { on(type: string, filter: Record<string, unknown>, callback: Listener): unknown };

export function openChannel(
  roomId: string,
  myUserId: string,
  handlers: RoomChannelHandlers,
  options: RoomChannelOptions = {},
): RoomChannel {
  let client: ChannelClient | null = options.client ?? null;
  const now = options.now ?? Date.now;
  const roomTopic = ROOM_CHANNEL.name(roomId);
  const playTopic = PLAY_CHANNEL.name(roomId);

  let closed = false;
  let subscribed = false;
  let entry: TrackEntry | null = null;
  let room: RealtimeChannel | null = null;
  let play: RealtimeChannel | null = null;
  let membersTimer: ReturnType<typeof setTimeout> | undefined;
  let roomTimer: ReturnType<typeof setTimeout> | undefined;

  const call = <K extends keyof RoomChannelHandlers>(name: K, ...args: Parameters<RoomChannelHandlers[K]>) => {
    if (closed) return;
    (handlers[name] as (...a: Parameters<RoomChannelHandlers[K]>) => void)(...args);
  };

  const membersChanged = () => {
    clearTimeout(membersTimer);
    membersTimer = setTimeout(() => call("onMembersChanged"), CHANGE_DEBOUNCE_MS);
  };
  const roomChanged = () => {
    clearTimeout(roomTimer);
    roomTimer = setTimeout(() => call("onRoomChanged"), CHANGE_DEBOUNCE_MS);
  };

  const sendTrack = () => {
    if (!room || !subscribed || !entry || closed) return;
    const payload: PresenceEntry = {
      user_id: myUserId,
      visit_id: entry.visit_id,
      state: entry.state,
      at: new Date(now()).toISOString(),
    };
    if (entry.focus) payload.focus = { started: entry.focus.started, until: entry.focus.until };
    room.track(payload).catch(() => {});
  };

  const build = (using: ChannelClient) => {
    client = using;
    if (closed) return;
    const channel = using.channel(roomTopic, {
      config: { private: ROOM_CHANNEL.private, presence: { key: ROOM_CHANNEL.presenceKey(myUserId) } },
    });
    room = channel;
    const on = channel as unknown as Listenable;
    const presence = () => call("onPresence", parsePresence(channel.presenceState()));
    for (const event of ["sync", "join", "leave"]) on.on("presence", { event }, presence);

    for (const change of ROOM_CHANNEL.rowChanges(roomId)) {
      for (const event of change.events) {
        on.on(
          "postgres_changes",
          { event, schema: "public", table: change.table, filter: change.filter },
          (message) => {
            if (change.table !== "messages") return membersChanged();
            const line = parseMessageRow(message.new);
            if (!line) return;
            if (event === "INSERT") call("onMessage", line);
            else call("onMessageUpdated", line);
          },
        );
      }
    }

    for (const event of ROOM_CHANGE_BROADCASTS) {
      on.on("broadcast", { event }, (message) => {
        if (closed) return;
        if (event === "room_updated") {
          const body = message.payload;
          if (body !== null && typeof body === "object" && "art_id" in body) {
            const artId = (body as { art_id: unknown }).art_id;
            announceArt(typeof artId === "string" ? artId : null);
          }
        }
        roomChanged();
      });
    }
    for (const event of STUCK_BROADCASTS) {
      on.on("broadcast", { event }, (message) => {
        if (closed) return;
        const stuck = stuckChatEventOf(event, message.payload);
        if (stuck) publishStuckChat(stuck);
      });
    }

    try {
      const plays = using.channel(playTopic, { config: { private: PLAY_CHANNEL.private } });
      (plays as unknown as Listenable).on("broadcast", { event: PLAY_CHANNEL.event }, (message) => {
        const parsed = parsePlay(message.payload);
        if (parsed) call("onPlay", parsed);
      });
      plays.subscribe();
      play = plays;
    } catch (error) {
      // The room works without plays.
      console.warn("room channel: opening the play channel failed", error);
    }

    channel.subscribe((status) => {
      if (closed) return;
      const normal = normaliseStatus(status);
      subscribed = normal === "SUBSCRIBED";
      call("onStatus", normal);
      if (subscribed) sendTrack();
    });
  };

  const pending = [removing.get(roomTopic), removing.get(playTopic)].filter(Boolean);
  if (client && pending.length === 0) {
    build(client);
  } else {
    // The window's client is loaded on first use, so that importing this
    // module never starts a backend client.
    const given = client;
    void Promise.all(pending)
      .then(async () => given ?? (await import("../client/backendClient")).backendClient)
      .then(build);
  }

  return {
    track(next) {
      if (closed) return;
      entry = { ...next };
      sendTrack();
    },
    untrack() {
      if (closed) return;
      entry = null;
      if (room && subscribed) room.untrack().catch(() => {});
    },
    close() {
      if (closed) return;
      closed = true;
      subscribed = false;
      clearTimeout(membersTimer);
      clearTimeout(roomTimer);
      if (client && room)
        removeLater(client, roomTopic, room, (error) => console.warn("room channel: closing failed", error));
      if (client && play) removeLater(client, playTopic, play, () => {});
      room = null;
      play = null;
    },
  };
}
