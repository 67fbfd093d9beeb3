// The room place until the room page lands: the room's name, the user's
// status bar with the today list, and the stuck chat the status editor can
// close. Requests for the status editor (shortcuts, the scene) open it here.

import { useEffect, useRef, useState } from "react";
import { JOIN_ROOM_FIRST } from "../../shared/deskActions";
import { onStatusEditorRequest } from "../../shared/deskRequests";
import { StatusBar } from "../../shared/statusBar/StatusBar";
import { useStuckChat } from "../../shared/threads/stuckChat";
import type { Pose, ViewSnapshot } from "../../shared/snapshot";
import { useSend, useSnapshotSlice } from "../../shared/snapshotSlice";
import { SectionHeader } from "../../ui/Layout";
import { Skeleton } from "../../ui/Spinner";
import { EmptyState, InlineError } from "../../ui/States";
import { useServices } from "../root/services";
import { NoRoomStage, RoomStage } from "../screens/room/controls/RoomStage";
import { RoomSidePlace } from "../screens/roomSide/RoomSidePlace";
import type { PlaceProps } from "./frameControls";
import { FRAME_TEXTS, roomLine } from "./frameTexts";
import { showToast } from "./toast";

const STATUS_EDITOR = '[role="dialog"][aria-label="Update your status"]';

function roomSlice(s: ViewSnapshot) {
  return {
    auth: s.auth,
    me: s.me,
    room: s.room,
    rooms: s.rooms ?? [],
    hereCount: s.hereCount,
    error: s.error,
    buddies: s.buddies,
    myPose: s.myPose,
    myStatus: s.myStatus,
    needsCheckIn: s.needsCheckIn,
    myFocus: s.myFocus,
    discussionsRev: s.discussionsRev,
  };
}

export function RoomPlace(_props: PlaceProps) {
  const services = useServices();
  const send = useSend();
  const snapshot = useSnapshotSlice(roomSlice);
  const stuckChat = useStuckChat(snapshot as ViewSnapshot);
  const [editing, setEditing] = useState(false);
  const [preset, setPreset] = useState<{ pose: Pose } | null>(null);

  const place = useRef<HTMLDivElement>(null);
  useEffect(
    () =>
      onStatusEditorRequest((pose) => {
        if (pose) setPreset({ pose });
        setEditing(true);
        // A key press (the system-wide one too) may open it below the fold.
        requestAnimationFrame(() => place.current?.querySelector(STATUS_EDITOR)?.scrollIntoView({ block: "nearest" }));
      }),
    [],
  );

  const { room } = snapshot;
  if (!room) {
    // A switch is on its way when the user has rooms but none is open yet.
    const opening = snapshot.rooms.length > 0;
    return (
      <div className="frame-room-place">
        <SectionHeader level={1} title={FRAME_TEXTS.room} />
        {opening ? (
          <div role="status" aria-busy="true" aria-label={FRAME_TEXTS.loading}>
            <Skeleton shape="block" height={56} />
          </div>
        ) : (
          <NoRoomStage>
            <EmptyState picture="🪑" line={JOIN_ROOM_FIRST} />
          </NoRoomStage>
        )}
      </div>
    );
  }
  return (
    <div className="frame-room-place" ref={place}>
      <SectionHeader level={1} title={room.name} description={roomLine(snapshot.hereCount)} />
      {snapshot.error && <InlineError>{snapshot.error}</InlineError>}
      {/* Until the room page arranges it, the side column sits beside the stage. */}
      <div className="frame-room-body">
        <div className="frame-room-scene">
          <RoomStage toast={showToast} />
        </div>
        <aside className="frame-room-side">
          <RoomSidePlace />
        </aside>
      </div>
      <StatusBar
        snapshot={snapshot}
        send={send}
        editing={editing}
        setEditing={(open) => {
          setEditing(open);
          if (!open) setPreset(null);
        }}
        presetPose={preset?.pose ?? null}
        today={services.today}
        stuckChat={stuckChat}
      />
    </div>
  );
}
