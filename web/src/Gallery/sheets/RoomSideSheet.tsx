// The room side column in each of its states: the feed over the chat with
// its filters, everyone's today lists, and the week's history, on fixture
// lists and lines.

import type { ReactNode } from "react";
import { ServicesProvider } from "../../MainWindow/root/services";
import { RoomChatPanel } from "../../MainWindow/screens/chat/RoomChatPanel";
import { SideColumn, type SideTab } from "../../MainWindow/screens/roomSide/SideColumn";
import type { SidePerson } from "../../MainWindow/screens/roomSide/sidePeople";
import type { ChatLine } from "../../shared/snapshot";
import type { TodayItem, TodayList } from "../../shared/today/todayItems";
import type { TodayStore } from "../../shared/today/todayStore";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";
import { ago, BUDDIES, chatLine, fixtureApi, fixtureServices, NOW } from "./threadFixtures";

const PEOPLE: SidePerson[] = BUDDIES.map((b) => ({
  userId: b.userId,
  name: b.isMe ? "You" : b.name,
  profession: b.profession,
  isMe: b.isMe,
  avatarId: b.avatarId,
  look: b.look,
}));

const item = (id: string, text: string, state: TodayItem["state"], patch: Partial<TodayItem> = {}): TodayItem => ({
  id,
  text,
  state,
  cheers: 0,
  ...patch,
});

const MY_ITEMS = [
  item("g-i1", "Sketch the settings page", "done", { doneAt: ago(50), cheers: 2 }),
  item("g-i2", "Icon pass for the tray", "now"),
  item("g-i3", "Review Maya's copy", "todo"),
];
const FULL_ITEMS = [
  ...MY_ITEMS,
  item("g-i4", "Export the app icons", "todo"),
  item("g-i5", "Pick the empty-state art", "todo"),
  item("g-i6", "Write the release notes", "stuck"),
];
const MAYA_ITEMS = [
  item("g-m1", "Onboarding copy", "done", { doneAt: ago(12), cheers: 1 }),
  item("g-m2", "Fix the tray build", "stuck", { stuckNote: "Fails on release only" }),
];

function todayOf(
  mine: TodayItem[],
  others: Record<string, TodayItem[]>,
  history?: () => Promise<unknown[]>,
): TodayStore {
  const list = (userId: string, items: TodayItem[]): TodayList => ({ userId, items });
  return {
    mine: () => list("me", mine),
    of: (userId: string) => (others[userId] ? list(userId, others[userId]!) : undefined),
    subscribe: () => () => {},
    version: 0,
    tick: async () => {},
    add: async () => {},
    askHelp: async () => {},
    clearHelp: async () => {},
    cheer: async () => {},
    roomHistory: history ?? (() => new Promise(() => {})),
  } as unknown as TodayStore;
}

const LINES: ChatLine[] = [
  chatLine("leo", 40, "Morning all"),
  chatLine("leo", 30, "Chapter three is drafted", { kind: "system", systemEvent: "finished" }),
  chatLine("maya", 20, "The build fails on the tray icon", { kind: "system", systemEvent: "need_hand" }),
  chatLine("me", 5, "Nice one, Leo!"),
];

const day = (ago: number) => {
  const d = new Date(NOW - ago * 86_400_000);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
};
const HISTORY = [
  { day: day(0), user_id: "me", item_id: "h1", text: "Sketch the settings page", cheers: 2 },
  { day: day(0), user_id: "maya", item_id: "h2", text: "Onboarding copy", cheers: 1 },
  { day: day(1), user_id: "leo", item_id: "h3", text: "Outline chapter three" },
  { day: day(4), user_id: "gone", item_id: "h4", text: "Moved the plants" },
];

function Column({
  tab = "chat",
  mine = MY_ITEMS,
  others = { maya: MAYA_ITEMS, leo: [] },
  lines = LINES,
  roomId = "g-room",
  history,
  focusPerson = null,
  unread = 0,
  listTab,
}: {
  tab?: SideTab;
  mine?: TodayItem[];
  others?: Record<string, TodayItem[]>;
  lines?: ChatLine[];
  roomId?: string | null;
  history?: () => Promise<unknown[]>;
  focusPerson?: string | null;
  unread?: number;
  listTab?: "everyone" | "history";
}) {
  const api = fixtureApi({ listStuckThreads: async () => [], getDiscussions: async () => [] });
  return (
    <ServicesProvider services={fixtureServices(api, { chat: { items: lines } as never })}>
      <div className="gallery-side-frame gallery-side-tall">
        <SideColumn
          tab={tab}
          onTab={() => {}}
          people={PEOPLE}
          now={NOW}
          chatUnread={unread}
          chat={<RoomChatPanel />}
          focusPerson={focusPerson}
          roomId={roomId}
          chatLines={lines}
          authorName={() => null}
          today={todayOf(mine, others, history)}
          openStuck={() => {}}
          listTab={listTab}
        />
      </div>
    </ServicesProvider>
  );
}

const framed = (label: string, column: ReactNode) => <Specimen label={label}>{column}</Specimen>;

export function RoomSideSheet() {
  return (
    <Sheet
      id="room-side"
      title="Room side column"
      intro="The chat under today's wins and stuck requests, and everyone's today lists with the week's history."
    >
      <Group title="Chat tab">
        <Specimens>
          {framed("Feed filters over the chat", <Column />)}
          {framed("Nothing today: no filters", <Column lines={LINES.slice(0, 1)} mine={[]} others={{}} />)}
        </Specimens>
      </Group>
      <Group title="Room tab">
        <Specimens>
          {framed("Everyone, with the chat's unread count", <Column tab="room" unread={3} />)}
          {framed("A full list: Up to 5 open items", <Column tab="room" mine={FULL_ITEMS} />)}
          {framed("Focused on Maya", <Column tab="room" focusPerson="maya" />)}
          {framed("Nobody has a list yet", <Column tab="room" others={{}} mine={[]} />)}
        </Specimens>
      </Group>
      <Group title="History">
        <Specimens>
          {framed("History", <HistoryColumn history={async () => HISTORY} />)}
          {framed("History loading", <HistoryColumn />)}
          {framed("History failed: Try again", <HistoryColumn history={() => Promise.reject(new Error("down"))} />)}
          {framed("Nothing finished this week", <HistoryColumn history={async () => []} />)}
          {framed("Without a room: today's finished items", <HistoryColumn roomId={null} />)}
        </Specimens>
      </Group>
    </Sheet>
  );
}

function HistoryColumn({ history, roomId = "g-room" }: { history?: () => Promise<unknown[]>; roomId?: string | null }) {
  return <Column tab="room" history={history} roomId={roomId} listTab="history" />;
}
