// The scene chooser: the ten base scenes for the profile's cover, and the
// drawn pictures of the current room ("Room 1", "Room 2", …), of which one
// can be put up in the room, with the room maker's tile.

import { forwardRef, useCallback, useEffect, useRef, useState } from "react";
import { failureText } from "../../../shared/backendErrors";
import { pictureUrl } from "../../../shared/roomPictures";
import { InlineError } from "../../../ui/States";
import type { RoomPictureEntry } from "../../makers/madeThings";
import { useServices } from "../../root/services";
import { jobErrorText } from "../../shared/jobErrorTexts";
import { wideArtFile } from "../../stage/stageThemes";
import { MAKE_LABELS, SCENES, SCENE_TEXTS as T } from "./charactersTexts";
import { PickerSection, TileArt, type PickerTile } from "./PickerSection";

export interface SceneChooserProps {
  cover: string | null;
  onUseScene: (theme: string) => void;
  /** The room whose drawn pictures are listed; none lists none. */
  roomId: string | null;
  roomCost: number;
  onMakeRoom: () => void;
  /** Changes when a maker may have drawn a new picture. */
  readKey?: number;
  disabled?: boolean;
}

export const SceneChooser = forwardRef<HTMLDivElement, SceneChooserProps>(function SceneChooser(
  { cover, onUseScene, roomId, roomCost, onMakeRoom, readKey = 0, disabled = false },
  ref,
) {
  const { makers } = useServices();
  const [rooms, setRooms] = useState<RoomPictureEntry[]>([]);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const live = useRef(true);

  const read = useCallback(async () => {
    if (!roomId) {
      setRooms([]);
      return;
    }
    try {
      const listed = await makers.made.listRoomPictures(roomId);
      if (live.current) setRooms(listed);
    } catch (failure) {
      if (live.current) setError(jobErrorText(failureText(failure)));
    }
  }, [makers, roomId]);

  useEffect(() => {
    live.current = true;
    void read();
    return () => {
      live.current = false;
    };
  }, [read, readKey]);

  const putUp = async (artId: string) => {
    if (!roomId) return;
    setBusy(true);
    setError(null);
    try {
      await makers.made.chooseRoomPicture(roomId, artId);
    } catch (failure) {
      if (live.current) setError(jobErrorText(failureText(failure)));
    }
    await read();
    if (live.current) setBusy(false);
  };

  const scenes: PickerTile[] = SCENES.map((scene) => ({
    id: scene.id,
    label: scene.name,
    art: <TileArt src={pictureUrl(wideArtFile(scene.id))} wide />,
    inUse: cover === scene.id,
    onUse: () => onUseScene(scene.id),
    disabled,
  }));
  const drawn: PickerTile[] = rooms.map((room, index) => ({
    id: room.id,
    label: T.room(index + 1),
    art: <TileArt src={room.thumbUrl} wide />,
    inUse: room.current,
    onUse: () => void putUp(room.id),
    disabled: busy || disabled,
  }));

  return (
    <div className="scene-chooser" ref={ref}>
      <PickerSection heading={T.baseScenes} tiles={scenes} wide className="scene-chooser-base" />
      <PickerSection
        heading={T.yourRooms}
        tiles={drawn}
        wide
        make={{ label: MAKE_LABELS.room, cost: roomCost, onClick: onMakeRoom, disabled }}
        note={drawn.length === 0 ? T.roomsNote : undefined}
      />
      {error && <InlineError size="sm">{error}</InlineError>}
    </div>
  );
});
