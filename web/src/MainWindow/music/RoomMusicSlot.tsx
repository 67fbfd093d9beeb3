// The room page's music: the visible button and the invisible player, both
// fed the open room's facts. Mounted by the frame only while the room page
// shows, so leaving the page stops the music.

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

export function RoomMusicSlot() {
  const facts = useSnapshotSlice(musicSlice);
  const { store, loader, createTrack } = pageMusic();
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
      <RoomMusicPlayer store={store} createTrack={createTrack} {...facts} />
    </div>
  );
}
