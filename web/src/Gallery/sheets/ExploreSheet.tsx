// Explore and the room settings card with fixture rooms, people and ideas,
// in each of their states. Gallery builds have no backend: each specimen
// has a facade that answers with fixtures, fails, or never answers.

import type { ReactNode } from "react";
import type { DirectoryRoom, RoomInfo } from "../../MainWindow/backend/peopleRecords";
import type { MemberProfile } from "../../MainWindow/backend/roomAdminRecords";
import type { AppServices } from "../../MainWindow/root/appServices";
import { ServicesProvider } from "../../MainWindow/root/services";
import { ExplorePage } from "../../MainWindow/screens/explore/ExplorePage";
import { IdeasBoard } from "../../MainWindow/screens/explore/IdeasBoard";
import { RoomPreviewContent } from "../../MainWindow/screens/explore/RoomPreviewSheet";
import { NO_MARKS, roomAction, sheetLine } from "../../MainWindow/screens/explore/exploreView";
import { RoomSettingsContent, type RoomSettingsTab } from "../../MainWindow/screens/roomSettings/RoomSettingsCard";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "../../shared/snapshot";
import { DialogPreview } from "../../ui/Dialog";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";

const NOW = Date.now();
const ago = (minutes: number) => new Date(NOW - minutes * 60_000).toISOString();
const never = () => new Promise<never>(() => {});
const fail = async () => {
  throw new Error("offline");
};

function room(id: string, name: string, patch: Partial<DirectoryRoom> = {}): DirectoryRoom {
  return {
    id,
    name,
    theme: "tatami",
    here: 0,
    members: 1,
    about: null,
    approveRequests: false,
    requested: false,
    intent: null,
    startedByName: "",
    hostDays: null,
    hostFrom: null,
    hostTo: null,
    hostTz: null,
    hostHereNow: false,
    stuckCount: 0,
    celebratingCount: 0,
    desksOpen: 5,
    houseTopic: null,
    tableNo: null,
    tables: 1,
    iAmHere: false,
    declined: false,
    people: [],
    professions: [],
    ...patch,
  };
}

const WRITING = room("writing", "Writing table", {
  theme: "tatami",
  houseTopic: "writing",
  here: 3,
  desksOpen: 2,
  tables: 2,
  tableNo: 1,
  intent: "focus",
  about: "Sit down, say what you are writing, and write.",
  people: [{ userId: "pia", name: "Pia", avatarId: 9, profession: "Poet" }],
});
const OWLS = room("owls", "Night Owls", {
  theme: "neon_city",
  here: 2,
  desksOpen: 0,
  stuckCount: 1,
  intent: "chatty",
  startedByName: "Omar",
  hostHereNow: true,
  about: "Late-night builders keeping each other going.",
  people: [
    { userId: "omar", name: "Omar", avatarId: 3, profession: "Engineer" },
    { userId: "kim", name: "Kim", avatarId: 7, profession: "Illustrator" },
  ],
});
const FOUNDERS = room("founders", "Founders Table", {
  theme: "nyc_highrise",
  approveRequests: true,
  startedByName: "Ravi",
  about: "People building a company. Ask Ravi to sit with us.",
  hostDays: 31,
  hostFrom: "09:00",
  hostTo: "17:00",
  hostTz: "Asia/Kolkata",
});
const PAGES = room("pages", "Morning Pages", {
  theme: "sky_cafe",
  here: 1,
  celebratingCount: 1,
  about: "Writers who start early.",
});
const ROOMS = [OWLS, FOUNDERS, PAGES, WRITING];

const IDEAS = [
  {
    id: "i1",
    title: "Sounds for the focus lamp",
    body: "A soft chime when a focus session ends.",
    status: "open",
    vote_count: 3,
    i_voted: true,
    created_at: ago(9000),
  },
  {
    id: "i2",
    title: "A dark room scene",
    body: "Something calm for late evenings.",
    status: "open",
    vote_count: 0,
    i_voted: false,
    created_at: ago(6000),
  },
  {
    id: "i3",
    title: "Pets that wander",
    body: null,
    status: "building",
    vote_count: 7,
    i_voted: true,
    created_at: ago(20000),
  },
];

const member = (userId: string, name: string, seat: number, patch: Partial<MemberProfile> = {}): MemberProfile => ({
  userId,
  name,
  avatarId: seat + 2,
  profession: "Maker",
  workLine: null,
  timeZone: "UTC",
  links: [],
  isMe: false,
  isTeam: false,
  seat,
  status: "seated",
  hiddenScope: null,
  pose: "working",
  workingOn: null,
  stuckWith: null,
  celebrating: null,
  ...patch,
});
const PEOPLE = [
  member("maya", "Maya", 0),
  member("leo", "Leo", 1, { status: "away" }),
  member("sam", "Sam", 2, { pose: "need_hand" }),
  member("ines", "Ines", 3, { hiddenScope: "messages" }),
  member("ravi", "Ravi", 4, { pose: "celebrating" }),
  member("omar", "Omar", 5),
  member("kim", "Kim", 6),
  member("me", "Dana", 7, { isMe: true }),
];
const INFO: RoomInfo = {
  id: "g-room",
  name: "Studio",
  about: "Plants, code and quiet mornings",
  startedBy: "maya",
  startedByName: "Maya",
  intent: "focus",
  hostDays: 31,
  hostFrom: "09:00",
  hostTo: "17:00",
  hostTz: "Europe/London",
  hostHereNow: true,
  memberCount: 8,
  hereCount: 3,
  stuckCount: 1,
  celebratingCount: 1,
  visibility: "public",
  house: false,
};

interface Fixture {
  loading?: boolean;
  fails?: boolean;
  empty?: boolean;
  host?: boolean;
}

function services(f: Fixture): AppServices {
  const answer = <T,>(value: T) => (f.loading ? never : f.fails ? fail : async () => value);
  const view: ViewSnapshot = {
    ...DEFAULT_SNAPSHOT,
    auth: "signed_in",
    me: { userId: f.host === false ? "me" : "maya", name: "Maya", avatarId: 2, look: null },
    buddies: [],
    focusing: { omar: { started: ago(10), until: new Date(NOW + 15 * 60_000).toISOString() } },
  };
  const backend: Record<string, unknown> = {
    listPublicRooms: answer(f.empty ? [] : ROOMS),
    listUpcomingSessions: answer([
      {
        sessionId: "s1",
        roomId: "writing",
        title: "Morning writing sprint",
        houseTopic: "writing",
        tableNo: 1,
        startsAt: new Date(NOW + 42 * 60_000).toISOString(),
        forDate: "2027-01-13",
        minutes: 50,
        inProgress: false,
        rsvped: true,
      },
    ]),
    getRoomWhoInside: answer([
      {
        userId: "omar",
        name: "Omar",
        avatar: 3,
        profession: "Engineer",
        utcOffsetMinutes: 0,
        workedTogether: 2,
        isStarter: true,
      },
    ]),
    readRoomSettings: answer({
      roomId: "g-room",
      name: "Studio",
      visibility: "public",
      approveRequests: true,
      about: INFO.about,
      pendingRequests: 2,
    }),
    listJoinRequests: answer([
      {
        requestId: "q1",
        userId: "cy",
        name: "Cy",
        profession: "Poet",
        avatarId: 6,
        note: "Evenings, mostly",
        createdAt: ago(40),
      },
      {
        requestId: "q2",
        userId: "di",
        name: null,
        profession: null,
        avatarId: null,
        note: null,
        createdAt: ago(60 * 30),
      },
    ]),
    listRoomPeople: answer(PEOPLE),
    readRoomLook: answer({ startedBy: "maya", theme: "greenhouse" }),
    getRoomInfo: answer(INFO),
  };
  const made = { listRoomPictures: answer([]) };
  const workroom = {
    roomHistory: answer([
      { visit_id: "v1", user_id: "leo", joined_at: ago(300), left_at: ago(180), here_seconds: 7200 },
    ]),
    featureRequests: answer(IDEAS),
    myIdeaUpdates: answer([{ ...IDEAS[2] }]),
  };
  return {
    snapshots: { current: () => view, subscribe: () => () => {}, send: () => {} },
    backend: new Proxy(backend, { get: (target, key) => Reflect.get(target, key) ?? never }),
    workroom: new Proxy(workroom, { get: (target, key) => Reflect.get(target, key) ?? never }),
    makers: { made: new Proxy(made, { get: (target, key) => Reflect.get(target, key) ?? never }) },
  } as unknown as AppServices;
}

function WithServices({ f, children }: { f: Fixture; children: ReactNode }) {
  return <ServicesProvider services={services(f)}>{children}</ServicesProvider>;
}

const explore = (label: string, f: Fixture) => (
  <Specimen label={label} wide>
    <WithServices f={f}>
      <ExplorePage
        tab="rooms"
        onTab={() => {}}
        onJoined={() => {}}
        onSitStatus={() => {}}
        ideas={<IdeasBoard onFeedback={() => {}} />}
      />
    </WithServices>
  </Specimen>
);

const preview = (label: string, r: DirectoryRoom, extra: { requested?: boolean; error?: string } = {}) => {
  const marks = extra.requested ? { ...NO_MARKS, requested: new Set([r.id]) } : NO_MARKS;
  return (
    <Specimen label={label}>
      <WithServices f={{}}>
        <DialogPreview
          title={r.name}
          description={sheetLine(r)}
          closeLabel="Close"
          onClose={() => {}}
          className="explore-sheet"
        >
          <RoomPreviewContent
            room={r}
            action={roomAction(r, marks)}
            marks={marks}
            busy={false}
            error={extra.error ?? null}
            now={NOW}
            onAction={() => {}}
            onCancelRequest={() => {}}
            onClose={() => {}}
          />
        </DialogPreview>
      </WithServices>
    </Specimen>
  );
};

const settings = (label: string, f: Fixture, tab: RoomSettingsTab = "room") => (
  <Specimen label={label} wide>
    <WithServices f={f}>
      <DialogPreview
        title="Room settings"
        description="Studio"
        closeLabel="Close"
        onClose={() => {}}
        size="lg"
        className="room-settings-card"
      >
        <RoomSettingsContent roomId="g-room" roomName="Studio" initialTab={tab} onClose={() => {}} />
      </DialogPreview>
    </WithServices>
  </Specimen>
);

export function ExploreSheet() {
  return (
    <Sheet
      id="explore"
      title="Explore and room settings"
      intro="Explore's listed rooms, their preview sheets, Up next and the ideas board; the room settings card for the host and for a member."
    >
      <Group title="Explore" surface={false}>
        <Specimens columns={2}>
          {explore("Rooms, drop-in and ordinary, with Up next", {})}
          {explore("Loading", { loading: true })}
          {explore("Failed", { fails: true })}
          {explore("No public rooms yet", { empty: true })}
        </Specimens>
      </Group>
      <Group title="Preview sheet" surface={false}>
        <Specimens columns={2}>
          {preview("Full room", OWLS)}
          {preview("Ask to join, with a note", FOUNDERS)}
          {preview("Requested", FOUNDERS, { requested: true })}
          {preview("Drop-in: sit down with a status", WRITING, { error: "Write what you are working on first." })}
        </Specimens>
      </Group>
      <Group title="Ideas board" surface={false}>
        <Specimens columns={2}>
          <Specimen label="Ideas" wide>
            <WithServices f={{}}>
              <IdeasBoard onFeedback={() => {}} />
            </WithServices>
          </Specimen>
          <Specimen label="Ideas failed" wide>
            <WithServices f={{ fails: true }}>
              <IdeasBoard onFeedback={() => {}} />
            </WithServices>
          </Specimen>
        </Specimens>
      </Group>
      <Group title="Room settings" surface={false}>
        <Specimens columns={2}>
          {settings("Host: Room tab", {})}
          {settings("Host: Requests", {}, "requests")}
          {settings("Host: People", {}, "people")}
          {settings("A member: read only", { host: false })}
          {settings("Loading", { loading: true })}
          {settings("Every part failed: defaults", { fails: true, host: false })}
        </Specimens>
      </Group>
    </Sheet>
  );
}
