// The room page's scene, fed straight from the snapshot: the page mounts
// <RoomScenePlace /> on its stage, with its controls for the scene's corner,
// the may-decorate flag and where "See list" leads. The scene is keyed by
// the room, so a switch starts it afresh.

import { useCallback, useState, type ReactNode } from "react";
import { useHiddenAuthors } from "../../../shared/hiddenAuthors";
import { useRoomArt } from "../../../shared/roomPictures";
import type { ViewSnapshot } from "../../../shared/snapshot";
import { useSend, useSnapshotSlice } from "../../../shared/snapshotSlice";
import { ListDialog } from "../../../shared/todayEditor/ListDialog";
import { useTodayVersion } from "../../../shared/todayEditor/TodayListEditor";
import { useDecorLayer } from "../../decor/useDecorLayer";
import type { Floor } from "../../decor/scene";
import { openPerson } from "../../people/personSheet";
import { useServices } from "../../root/services";
import { useScenePopups } from "../personMenu/useScenePopups";
import { ScheduleLine } from "../plans/ScheduleLine";
import { RoomScene, type SceneDecor } from "./RoomScene";

const DEFAULT_THEME = "greenhouse";
const DEFAULT_SEATS = 5;

/** What the scene reads of the snapshot; a new value only when one of these changes. */
export function sceneSlice(s: ViewSnapshot) {
  const seated = s.mySeat === "seated";
  const ownFocus = s.myFocus ?? null;
  return {
    room: s.room,
    starter: s.rooms?.some((r) => r.id === s.room?.id && r.startedByMe) ?? false,
    buddies: s.buddies,
    meId: s.me?.userId ?? null,
    focusing: s.focusing ?? {},
    plays: s.plays ?? [],
    pokeReady: s.pokeReady ?? {},
    canPlay: seated && ownFocus === null && s.features?.play !== false,
    canJoin: seated && ownFocus === null,
    myStatus: { canEdit: seated, pose: s.myPose, needsCheckIn: s.needsCheckIn, error: s.error },
    chat: s.chat,
    seated,
    discussionsRev: s.discussionsRev ?? 0,
  };
}

export interface ScenePlaceProps {
  /** The controls drawn in the scene's corner. */
  menu?: ReactNode;
  /** Whether the user may decorate; whether they started the room until the page knows. */
  mayDecorate?: boolean;
  /** "See list" of someone else; without it their person card opens. */
  onSeeList?: (userId: string) => void;
}

function PlaceScene({
  slice: given,
  menu,
  mayDecorate,
  onSeeList: seeList,
}: { slice: ReturnType<typeof sceneSlice> } & ScenePlaceProps) {
  const slice = mayDecorate === undefined ? given : { ...given, starter: mayDecorate };
  const { today } = useServices();
  const send = useSend();
  const version = useTodayVersion(today);
  const hidden = useHiddenAuthors();
  const roomId = slice.room?.id ?? null;
  const theme = slice.room?.theme || DEFAULT_THEME;
  const art = useRoomArt(roomId);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [listOpen, setListOpen] = useState(false);
  const useDecor = useCallback(
    function useRoomDecor(floor: Floor | null): SceneDecor {
      const layer = useDecorLayer({ roomId, starter: slice.starter, theme, floor });
      return {
        placed: layer.placed,
        load: layer.load,
        loadError: layer.loadError,
        notice: layer.notice,
        reload: () => void layer.reload(),
      };
    },
    // One hook for the life of the scene, which is keyed by the room.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [],
  );
  const popups = useScenePopups({
    roomId,
    roomName: slice.room?.name ?? "",
    theme,
    buddies: slice.buddies,
    seated: slice.seated,
    canPlay: slice.canPlay,
    focusing: slice.focusing,
    pokeReady: slice.pokeReady,
    discussionsRev: slice.discussionsRev,
    listOf: (id) => today.of(id),
    send,
    onSelect: setSelectedId,
  });
  const onSeeList = (userId: string) => {
    if (userId === slice.meId) setListOpen(true);
    else if (seeList) seeList(userId);
    else {
      const buddy = slice.buddies.find((b) => b.userId === userId);
      if (buddy) openPerson({ userId, name: buddy.name, avatarId: buddy.avatarId, look: buddy.look, inRoom: true });
    }
  };
  return (
    <div ref={popups.hostRef} className="room-scene-host">
      <RoomScene
        {...popups.sceneProps}
        theme={theme}
        roomName={slice.room?.name ?? ""}
        roomId={roomId}
        buddies={slice.buddies}
        meId={slice.meId}
        selectedId={selectedId}
        onSelect={setSelectedId}
        focusing={slice.focusing}
        plays={slice.plays}
        pokeReady={slice.pokeReady}
        canPlay={slice.canPlay}
        canJoin={slice.canJoin}
        send={send}
        starter={slice.starter}
        menu={menu}
        seatCount={slice.room && slice.room.seatCount > 0 ? slice.room.seatCount : DEFAULT_SEATS}
        myStatus={slice.myStatus}
        chat={slice.chat}
        hiddenAuthors={hidden}
        onSeeList={onSeeList}
        today={{
          mine: () => today.mine(),
          of: (id) => today.of(id),
          statusChangedAt: (id) => today.statusChangedAt(id),
          cheer: (id, itemId) => void today.cheer(id, itemId),
          version,
        }}
        art={art}
        useDecor={useDecor}
        planLine={<ScheduleLine roomId={roomId} />}
      />
      {popups.layer}
      {listOpen && (
        <ListDialog store={today} mode="done" onClose={() => setListOpen(false)} onConfirm={() => setListOpen(false)} />
      )}
    </div>
  );
}

export function RoomScenePlace(props: ScenePlaceProps) {
  const slice = useSnapshotSlice(sceneSlice);
  return <PlaceScene key={slice.room?.id ?? "none"} slice={slice} {...props} />;
}
