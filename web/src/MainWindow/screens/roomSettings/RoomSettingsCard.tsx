// "Room settings": a modal card about the current room. The person who
// started the room gets the Room, Requests and People tabs; everyone else
// sees who runs it, what it is for, who is in it, and the way out.

import { useMemo, useState, type ReactNode } from "react";
import { useWakeClock } from "../../../shared/sharedClock";
import type { ViewSnapshot } from "../../../shared/snapshot";
import { useSend, useSnapshotSlice } from "../../../shared/snapshotSlice";
import { deviceTimeZone } from "../../../shared/time/timeZone";
import { Dialog } from "../../../ui/Dialog";
import { Tabs } from "../../../ui/Tabs";
import { usePersonSheet } from "../../people/personSheet";
import { useServices } from "../../root/services";
import { RoomInfoView } from "../roomInfo/RoomInfoView";
import { LeaveRoom } from "./LeaveRoom";
import { PeopleTab } from "./PeopleTab";
import { RequestsTab } from "./RequestsTab";
import { RosterEntry } from "./RosterEntry";
import { RoomTab } from "./RoomTab";
import { CARD_TEXTS as T } from "./roomSettingsTexts";
import { rosterRows, shortRoster, type RosterRow } from "./rosterView";
import { useRoomSettingsData } from "./useRoomSettingsData";
import "./roomSettings.css";

export type RoomSettingsTab = "room" | "requests" | "people";

export interface RoomSettingsCardProps {
  roomId: string;
  roomName: string;
  initialTab: RoomSettingsTab;
  onClose: () => void;
  /** Shown above the tabs while the room-art maker runs inside the card. */
  maker?: ReactNode;
}

function cardSlice(s: ViewSnapshot) {
  return { me: s.me, buddies: s.buddies, focusing: s.focusing };
}

const sameSlice = (a: ReturnType<typeof cardSlice>, b: ReturnType<typeof cardSlice>) =>
  a.me === b.me && a.buddies === b.buddies && a.focusing === b.focusing;

export function RoomSettingsCard(props: RoomSettingsCardProps) {
  return (
    <Dialog
      open
      title={T.title}
      description={props.roomName}
      label={T.label(props.roomName)}
      closeLabel={T.close}
      onDismiss={props.onClose}
      size="lg"
      className="room-settings-card"
    >
      <RoomSettingsContent {...props} />
    </Dialog>
  );
}

/** The card's inside, without its dialog (the gallery draws it in place). */
export function RoomSettingsContent({ roomId, roomName, initialTab, onClose, maker }: RoomSettingsCardProps) {
  const { backend, workroom } = useServices();
  const send = useSend();
  const snapshot = useSnapshotSlice(cardSlice, sameSlice);
  const { version } = usePersonSheet();
  const { data, reload } = useRoomSettingsData(backend, workroom, roomId, version);
  const now = useWakeClock([]);
  const [tab, setTab] = useState<RoomSettingsTab>(initialTab);

  const startedBy = data?.look?.startedBy ?? data?.info?.startedBy ?? null;
  const isHost = !!snapshot.me?.userId && snapshot.me.userId === startedBy;
  const rows = useMemo<RosterRow[]>(
    () =>
      data
        ? rosterRows({
            members: data.people,
            hereIds: new Set(snapshot.buddies.map((b) => b.userId)),
            focusing: snapshot.focusing ?? {},
            startedBy,
            visits: data.visits,
            now,
          })
        : [],
    [data, snapshot.buddies, snapshot.focusing, startedBy, now],
  );

  const leave = () => {
    send({ type: "leave_crew", roomId });
    onClose();
  };

  let body: ReactNode;
  if (!data) {
    body = (
      <p className="room-settings-loading" role="status">
        {T.loading}
      </p>
    );
  } else if (isHost) {
    body = (
      <>
        {maker}
        <Tabs<RoomSettingsTab>
          label={T.sections}
          value={tab}
          onChange={setTab}
          items={[
            {
              value: "room",
              label: T.tabRoom,
              content: (
                <RoomTab roomId={roomId} roomName={roomName} data={data} now={now} onChanged={reload} onLeave={leave} />
              ),
            },
            {
              value: "requests",
              label: T.tabRequests(data.requests.length),
              content: <RequestsTab requests={data.requests} now={now} onChanged={reload} />,
            },
            {
              value: "people",
              label: T.tabPeople,
              content: <PeopleTab roomId={roomId} rows={rows} onChanged={reload} />,
            },
          ]}
        />
      </>
    );
  } else {
    const hostName = data.people.find((p) => p.userId === startedBy)?.name ?? null;
    const list = shortRoster(rows);
    body = (
      <div className="room-settings-tab">
        <p className="room-settings-lead">{T.readOnly(hostName)}</p>
        {data.info && <RoomInfoView info={data.info} now={now} zone={deviceTimeZone()} />}
        <section className="room-settings-section" role="group" aria-label={list.title}>
          <h3 className="room-settings-heading">{list.title}</h3>
          <ul className="room-settings-people">
            {list.shown.map((row) => (
              <RosterEntry key={row.person.userId} row={row} />
            ))}
          </ul>
          {list.more && <p className="room-settings-note">{list.more}</p>}
        </section>
        <LeaveRoom roomName={roomName} onLeave={leave} />
      </div>
    );
  }

  return body;
}
