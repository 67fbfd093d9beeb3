// The person card in each of its steps and relations, and the room scene's
// pop-ups (the person menu, the hover card, room info), with fixture
// people. Gallery builds have no backend: each specimen has a fixed
// snapshot and a facade that answers with fixtures, or never.

import { useState, type ReactNode } from "react";
import type { QuillmoorState } from "../../MainWindow/backend/peopleRecords";
import type { MemberProfile, PersonDay } from "../../MainWindow/backend/roomAdminRecords";
import type { AppServices } from "../../MainWindow/root/appServices";
import { ServicesProvider } from "../../MainWindow/root/services";
import { usePersonCard, PersonCardContent, type CardStep } from "../../MainWindow/screens/personCard/PersonCard";
import { HoverCard } from "../../MainWindow/screens/personMenu/HoverCard";
import { PersonMenu } from "../../MainWindow/screens/personMenu/PersonMenu";
import { RoomInfoPopover } from "../../MainWindow/screens/personMenu/RoomInfoPopover";
import { DEFAULT_SNAPSHOT, type Buddy, type ViewSnapshot } from "../../shared/snapshot";
import type { TodayList } from "../../shared/today/todayItems";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";

const NOW = Date.now();
const ago = (minutes: number) => new Date(NOW - minutes * 60_000).toISOString();
const dayKey = (daysAgo: number) => new Date(NOW - daysAgo * 86_400_000).toISOString().slice(0, 10);
const never = () => new Promise<never>(() => {});

const MAYA: MemberProfile = {
  userId: "maya",
  name: "Maya Chen",
  avatarId: 2,
  profession: "Developer",
  workLine: "The login rewrite",
  timeZone: "Europe/London",
  links: ["https://www.maya.dev/work", "https://github.com/maya"],
  isMe: false,
  isTeam: false,
  seat: 1,
  status: "seated",
  hiddenScope: null,
  pose: "need_hand",
  workingOn: "Login flow",
  stuckWith: "OAuth redirect loops",
  celebrating: null,
};

const HISTORY: PersonDay[] = [
  {
    day: dayKey(0),
    roomId: "g-room",
    roomName: "Studio",
    pose: "need_hand",
    workingOn: "Login flow",
    stuckWith: "OAuth redirect loops",
    celebrating: null,
    solvedAt: null,
    helperNames: [],
  },
  {
    day: dayKey(1),
    roomId: "g-room",
    roomName: "Studio",
    pose: "working",
    workingOn: "Deploy script",
    stuckWith: "Flaky deploy",
    celebrating: null,
    solvedAt: ago(1500),
    helperNames: ["Leo", "Ines"],
  },
  {
    day: dayKey(2),
    roomId: "g-room",
    roomName: "Studio",
    pose: "celebrating",
    workingOn: "Beta",
    stuckWith: null,
    celebrating: "Shipped the beta",
    solvedAt: null,
    helperNames: [],
  },
];

const LIST: TodayList = {
  userId: "maya",
  items: [
    { id: "i1", text: "Ship the login fix", state: "now", cheers: 2 },
    { id: "i2", text: "OAuth redirect", state: "stuck", stuckNote: "It loops forever", cheers: 0 },
    { id: "i3", text: "Morning standup", state: "done", cheers: 0 },
  ],
};

interface Fixture {
  relation?: QuillmoorState;
  member?: MemberProfile | null;
  history?: PersonDay[];
  shared?: boolean;
  loading?: boolean;
  me?: boolean;
  infoFails?: boolean;
  invitesOn?: boolean;
}

function services(f: Fixture, snapshot: Partial<ViewSnapshot> = {}): AppServices {
  const answer = <T,>(value: T) => (f.loading ? never : async () => value);
  const view: ViewSnapshot = {
    ...DEFAULT_SNAPSHOT,
    auth: "signed_in",
    me: { userId: f.me ? "maya" : "me", name: "Dana", avatarId: 4, look: null },
    room: { id: "g-room", name: "Studio", theme: "greenhouse" } as ViewSnapshot["room"],
    chat: { ...DEFAULT_SNAPSHOT.chat, canPost: true },
    ...snapshot,
  };
  const backend = {
    listRoomPeople: answer(f.member === null ? [] : [f.member ?? MAYA]),
    listWorkroomProfiles: answer([{ userId: "maya", askMeAbout: "React, auth; testing" }]),
    personHistory: answer(f.history ?? HISTORY),
    listMyRooms: answer([{ roomId: "g-room", name: "Studio" }]),
    listRoomMates: answer(f.shared === false ? [] : [{ roomId: "g-room", userId: "maya" }]),
    getQuillmoorState: answer({ maya: f.relation ?? "none" }),
    getRarederuza: answer(
      f.relation === "quillmoor" ? [{ userId: "maya", since: ago(60 * 24 * 9), muted: false }] : [],
    ),
    myQuillmoorRequests: answer(f.relation === "request_received" ? [{ userId: "maya", requestId: "q1" }] : []),
    getRoomInfo: f.infoFails
      ? async () => {
          throw new Error("offline");
        }
      : answer({
          id: "g-room",
          name: "Studio",
          about: "Shipping side projects before work",
          startedBy: "maya",
          startedByName: "Maya Chen",
          intent: "focus",
          hostDays: 31,
          hostFrom: "09:00",
          hostTo: "17:00",
          hostTz: "Europe/London",
          hostHereNow: true,
          memberCount: 4,
          hereCount: 2,
          stuckCount: 1,
          celebratingCount: 0,
          visibility: "invite_only",
          house: false,
        }),
  };
  return {
    snapshots: { current: () => view, subscribe: () => () => {}, send: () => {} },
    backend: new Proxy(backend, { get: (target, key) => Reflect.get(target, key) ?? never }),
    workroom: { profileStats: async () => ({ helped: 3, done_this_week: 12, cheers_this_week: 7, streak_days: 4 }) },
    today: {
      version: 0,
      subscribe: () => () => {},
      mine: () => ({ ...LIST, userId: "me" }),
      of: () => LIST,
      reloadOther: async () => {},
      cheer: async () => {},
    },
    threads: { toggleCheer: never },
    invites: {
      enabled: () => f.invitesOn ?? true,
      checkEnabled: async () => f.invitesOn ?? true,
      onEnabledChange: () => () => {},
    },
  } as unknown as AppServices;
}

function CardPreview({ step }: { step?: CardStep }) {
  const card = usePersonCard(
    {
      userId: "maya",
      name: "Maya Chen",
      avatarId: 2,
      look: null,
      inRoom: true,
      visitJoinedAt: ago(75),
      roomStyle: "greenhouse",
    },
    0,
    step,
  );
  return (
    <div className="gallery-person-card person-card" role="dialog" aria-label={`About ${card.name}`}>
      <p className="ui-dialog-title">About {card.name}</p>
      <PersonCardContent card={card} />
    </div>
  );
}

const card = (label: string, f: Fixture, step?: CardStep) => (
  <Specimen label={label}>
    <ServicesProvider services={services(f)}>
      <CardPreview step={step} />
    </ServicesProvider>
  </Specimen>
);

const BUDDY: Buddy = {
  userId: "maya",
  name: "Maya Chen",
  avatarId: 2,
  isMe: false,
  status: "needs_hand",
  text: "OAuth redirect loops",
  profession: "Developer",
  timeZone: "Europe/London",
  awaySince: null,
  pet: null,
  visitJoinedAt: ago(75),
} as Buddy;

function PopupFrame({ children }: { children: ReactNode }) {
  return <div className="gallery-popup-frame">{children}</div>;
}

const menu = (
  label: string,
  f: Fixture,
  props: { seated: boolean; pokeReadyAt?: number; status?: Buddy["status"] },
) => (
  <Specimen label={label}>
    <ServicesProvider services={services(f)}>
      <PopupFrame>
        <PersonMenu
          person={{ ...BUDDY, status: props.status ?? BUDDY.status }}
          anchor={{ x: 170, y: 400, bottom: 410 }}
          seated={props.seated}
          canPlay={props.seated}
          focusing={false}
          pokeReadyAt={props.pokeReadyAt ?? null}
          discussions={[]}
          refreshDiscussions={async () => {}}
          roomName="Studio"
          roomStyle="greenhouse"
          send={() => {}}
          onSelect={() => {}}
          onClose={() => {}}
          takeFocus={false}
        />
      </PopupFrame>
    </ServicesProvider>
  </Specimen>
);

// The frame holds the pop-over's fixed position, so its button reports its
// place within the frame rather than on the page.
const placeInFrame = (el: HTMLButtonElement | null) => {
  if (el) el.getBoundingClientRect = () => new DOMRect(el.offsetLeft, el.offsetTop, el.offsetWidth, el.offsetHeight);
  return el;
};

function InfoPreview({ f, others }: { f: Fixture; others: boolean }) {
  const [button, setButton] = useState<HTMLButtonElement | null>(null);
  return (
    <ServicesProvider services={services(f)}>
      <PopupFrame>
        <button
          ref={(el) => setButton(placeInFrame(el))}
          type="button"
          className="room-scene-info gallery-info-button"
          aria-label="About Studio"
        >
          i
        </button>
        {button && (
          <RoomInfoPopover roomId="g-room" roomName="Studio" othersInRoom={others} button={button} onClose={() => {}} />
        )}
      </PopupFrame>
    </ServicesProvider>
  );
}

export function PersonCardSheet() {
  return (
    <Sheet
      id="person-card"
      title="Person card and the scene's pop-ups"
      intro="“About {name}”: who someone is, their day, the quillmoor relation, hide and report; the person menu, the hover card and room info over the room scene."
    >
      <Group title="Person card" surface={false}>
        <Specimens columns={2}>
          {card("Loading", { loading: true })}
          {card("Someone in a shared room: add", {})}
          {card("Request sent", { relation: "request_sent" })}
          {card("Request received", { relation: "request_received" })}
          {card("Rarederuza, since a date", { relation: "quillmoor" })}
          {card("Never met: no add button", { shared: false, member: null, history: [] })}
          {card("The user's own card", { me: true })}
          {card("Hide or report", {}, "safety")}
          {card("Hidden", {}, "hidden")}
          {card("Reported", {}, "reported")}
        </Specimens>
      </Group>
      <Group title="Person menu" surface={false}>
        <Specimens>
          {menu("Not seated", { relation: "none" }, { seated: false })}
          {menu("Seated, working: poke and add", { relation: "none" }, { seated: true, status: "working" })}
          {menu(
            "Poke waiting",
            { relation: "quillmoor" },
            { seated: true, status: "working", pokeReadyAt: NOW + 7_000 },
          )}
          {menu("Request received", { relation: "request_received" }, { seated: true })}
          {menu("Relation not read yet", { loading: true }, { seated: true })}
        </Specimens>
      </Group>
      <Group title="Hover card and room info" surface={false}>
        <Specimens>
          <Specimen label="Hover card, stuck item">
            <PopupFrame>
              <HoverCard person={BUDDY} figure={{ x: 170, top: 150 }} list={LIST} />
            </PopupFrame>
          </Specimen>
          <Specimen label="Hover card, no list">
            <PopupFrame>
              <HoverCard person={{ ...BUDDY, name: " " }} figure={{ x: 170, top: 150 }} list={undefined} />
            </PopupFrame>
          </Specimen>
          <Specimen label="Room info, others here">
            <InfoPreview f={{}} others />
          </Specimen>
          <Specimen label="Room info, alone: plan first">
            <InfoPreview f={{}} others={false} />
          </Specimen>
          <Specimen label="Room info loading, person invites off">
            <InfoPreview f={{ loading: true, invitesOn: false }} others />
          </Specimen>
          <Specimen label="Room info failed">
            <InfoPreview f={{ infoFails: true }} others />
          </Specimen>
        </Specimens>
      </Group>
    </Sheet>
  );
}
