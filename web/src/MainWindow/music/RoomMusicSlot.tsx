// The room page's music: the invisible player and the visible button, both
// fed the open room's facts. The frame mounts the player only while the room
// page shows, so leaving the page stops the music; the button sits in the
// room scene's corner.

import type { ViewSnapshot } from "../../shared/snapshot";
import { useSnapshotSlice } from "../../shared/snapshotSlice";
import { MusicButton } from "./MusicButton";
import { pageMusic } from "./pageMusic";
import { RoomMusicPlayer, type RoomFacts } from "./RoomMusicPlayer";

function musicSlice(s: ViewSnapshot): RoomFacts {
  return {
    inRoom: s.room !== null,
    roomId: s.room?.id ?? null,
    theme: s.room?.theme ?? null,
    focusing: s.myFocus !== null,
    away: s.mySeat === "away",
  };
}

const preloadFailed = () => undefined;

/** The player: kept by the frame while the room page shows, so a room switch crossfades. */
export function RoomMusicSlot() {
  const facts = useSnapshotSlice(musicSlice);
  const { store, createTrack } = pageMusic();
  return <RoomMusicPlayer store={store} createTrack={createTrack} {...facts} />;
}

/** The button with its pop-over, in the room scene's corner. */
export function RoomMusicButton() {
  const facts = useSnapshotSlice(musicSlice);
  const { store, loader } = pageMusic();
  return (
    <div className="room-music-slot">
      <MusicButton
        store={store}
        preload={(theme) => void loader.load(theme).catch(preloadFailed)}
        roomId={facts.roomId}
        theme={facts.theme}
        focusing={facts.focusing}
        away={facts.away}
      />
    </div>
  );
}
