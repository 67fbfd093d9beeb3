// The room scene in its main states, with fixture people, lists, chat and
// focus sessions. Gallery builds have no backend: the lists are fixed, the
// decor is empty, and commands go nowhere.

import { useMemo } from "react";
import {
  DEFAULT_SNAPSHOT,
  type Buddy,
  type ChatLine,
  type ChatState,
  type FocusSession,
  type PlayEntry,
} from "../../shared/snapshot";
import type { HideOtherPetsStore } from "../../MainWindow/stage/hideOtherPets";
import type { TodayItem, TodayList } from "../../shared/today/todayItems";
import { RoomScene, type SceneDecor } from "../../MainWindow/screens/room/RoomScene";
import { person } from "../screens/fixtures";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";

const W = 760;
const H = 470;
const NOW = Date.now();
const iso = (ms: number) => new Date(ms).toISOString();

const NAMES = [
  "Maya",
  "Leo",
  "Priya",
  "Sam",
  "Jonas",
  "Aiko",
  "Nour",
  "Eli",
  "Rosa",
  "Theo",
  "Kai",
  "Ines",
  "Omar",
  "Lena",
];
export const member = (i: number, patch: Partial<Buddy> = {}): Buddy =>
  person({
    userId: `u-${i}`,
    name: NAMES[i % NAMES.length]!,
    avatarId: (i % 12) + 1,
    timeZone: ["Europe/Berlin", "America/New_York", "Asia/Tokyo"][i % 3]!,
    profession: ["Designer", "Engineer", "Writer", null][i % 4]!,
    ...patch,
  });
export const me = (patch: Partial<Buddy> = {}) =>
  person({ userId: "me", name: "Dana", avatarId: 4, isMe: true, ...patch });

const item = (id: string, text: string, state: TodayItem["state"], patch: Partial<TodayItem> = {}): TodayItem => ({
  id,
  text,
  state,
  cheers: 0,
  ...patch,
});

const LISTS: Record<string, TodayItem[]> = {
  me: [item("m1", "Write the release notes", "now")],
  "u-0": [
    item("a1", "Fix the login redirect", "now"),
    item("a2", "Flaky upload test", "stuck", { stuckNote: "Fails only on CI" }),
  ],
  "u-1": [
    item("b1", "Ship the onboarding copy", "done", { doneAt: iso(NOW - 2 * 60_000), cheers: 3 }),
    item("b2", "Plan Q3", "todo"),
  ],
  "u-2": [item("c1", "Draft chapter four", "now")],
  "u-3": [item("d1", "Review the pricing page", "now")],
  "u-5": [item("e1", "Migrate the billing tables to the new schema", "now")],
  "u-6": [item("f1", "Record the product walkthrough video", "now")],
  "u-7": [item("g1", "Answer the support queue from the weekend", "now")],
  "u-8": [item("h1", "Sketch three covers for the spring issue", "now")],
};

const noDecor = (): SceneDecor => ({ placed: [], load: "ready", loadError: null, notice: null, reload: () => {} });

const chatOf = (items: ChatLine[] = []): ChatState => ({
  ...DEFAULT_SNAPSHOT.chat,
  roomId: "room",
  status: "ready",
  items,
  canPost: true,
  meId: "me",
});

export function Scene({
  buddies,
  theme = "greenhouse",
  focusing = {},
  width = W,
  height = H,
  seated = true,
  roomName,
  plays = [],
  hideOtherPets,
}: {
  roomName: string;
  buddies: Buddy[];
  theme?: string;
  focusing?: Record<string, FocusSession>;
  width?: number;
  height?: number;
  seated?: boolean;
  plays?: PlayEntry[];
  hideOtherPets?: HideOtherPetsStore;
}) {
  const lists = useMemo(
    () => Object.fromEntries(Object.entries(LISTS).map(([k, items]) => [k, { userId: k, items } as TodayList])),
    [],
  );
  const chat = useMemo(() => chatOf(), []);
  return (
    <div style={{ width, height }}>
      <RoomScene
        theme={theme}
        roomName={roomName}
        roomId="room"
        buddies={buddies}
        meId="me"
        selectedId={null}
        onSelect={() => {}}
        focusing={focusing}
        plays={plays}
        pokeReady={{}}
        canPlay={seated}
        canJoin={seated && !focusing.me}
        send={() => {}}
        starter={false}
        seatCount={buddies.length}
        myStatus={{ canEdit: seated, pose: "working", needsCheckIn: false, error: null }}
        chat={chat}
        hiddenAuthors={new Set()}
        onSeeList={() => {}}
        today={{
          mine: () => lists.me!,
          of: (id) => lists[id],
          statusChangedAt: () => null,
          cheer: () => {},
          version: 0,
        }}
        art={null}
        useDecor={noDecor}
        hideOtherPets={hideOtherPets}
      />
    </div>
  );
}

const session = (minutes: number | null, startedAgo = 10): FocusSession => ({
  started: iso(NOW - startedAgo * 60_000),
  until: minutes === null ? null : iso(NOW + minutes * 60_000),
});

export const SCENE_FIXTURES = {
  empty: [] as Buddy[],
  outOfRoom: [member(0), member(1, { status: "celebrating" })],
  mixed: [
    me(),
    member(0, { status: "needs_hand", text: "Flaky upload test" }),
    member(1, { status: "celebrating", text: "Shipped onboarding" }),
    member(2),
    member(3, { status: "away", text: "Lunch" }),
  ],
  full: [
    me(),
    ...Array.from({ length: 13 }, (_, i) => member(i, i === 4 ? { status: "away", text: "Back at 3" } : {})),
  ],
  focus: [me(), member(2), member(3)],
  crowded: [me(), ...[5, 6, 7, 8, 0, 1, 2, 3].map((i) => member(i))],
};

export function RoomSceneSheet() {
  return (
    <Sheet
      id="room-scene"
      title="Room scene"
      intro="The room with everyone at their desk: the bubble over each head, the tag under it, the focus light, and the user's empty desk when they are not in."
    >
      <Group title="States">
        <Specimens columns={2}>
          <Specimen wide label="Empty room: only the user's desk, marked">
            <Scene roomName="Night Owls" buddies={SCENE_FIXTURES.empty} seated={false} />
          </Specimen>
          <Specimen wide label="The user out of the room, two people in">
            <Scene roomName="Snowed In" buddies={SCENE_FIXTURES.outOfRoom} seated={false} theme="snowy_cabin" />
          </Specimen>
          <Specimen wide label="Stuck, celebrating, working and away">
            <Scene roomName="Studio Four" buddies={SCENE_FIXTURES.mixed} />
          </Specimen>
          <Specimen wide label="A full room: ten desks of fourteen people">
            <Scene roomName="Big Table" buddies={SCENE_FIXTURES.full} theme="neon_city" height={620} />
          </Specimen>
          <Specimen wide label="A crowded row: bubbles spread sideways and lifted, each tail over its person">
            <Scene roomName="Corner Café" buddies={SCENE_FIXTURES.crowded} theme="sky_cafe" width={520} height={600} />
          </Specimen>
          <Specimen wide label="Focus light: the user and Priya focus, Sam can be joined">
            <Scene
              roomName="Deep Work Club"
              buddies={SCENE_FIXTURES.focus}
              focusing={{ me: session(20), "u-2": session(null), "u-3": session(12) }}
            />
          </Specimen>
          <Specimen wide label="Someone else focuses: lamps without the dim">
            <Scene
              roomName="Lamplight"
              buddies={SCENE_FIXTURES.focus}
              focusing={{ "u-2": session(8) }}
              theme="tatami"
            />
          </Specimen>
          <Specimen wide label="No picture for the theme: a plain room">
            <Scene roomName="Blank Slate" buddies={SCENE_FIXTURES.mixed.slice(0, 3)} theme="unknown" />
          </Specimen>
        </Specimens>
      </Group>
    </Sheet>
  );
}
