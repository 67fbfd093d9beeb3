// The room's music, heard and not seen: the chosen music, mixed for what the
// user is doing now, applied to one crossfader that lives as long as the
// player does.

import { useEffect, useRef } from "react";
import { Crossfader, type MusicTrack } from "./crossfader";
import { playerTarget, resolveMusic } from "./musicMix";
import { useMusicState, type MusicStore } from "./musicStore";

export interface RoomFacts {
  inRoom: boolean;
  roomId: string | null;
  theme: string | null;
  focusing: boolean;
  away: boolean;
}

export function RoomMusicPlayer({
  store,
  createTrack,
  inRoom,
  roomId,
  theme,
  focusing,
  away,
}: RoomFacts & { store: MusicStore; createTrack: (key: string) => MusicTrack }) {
  const state = useMusicState(store);
  const fader = useRef<Crossfader | null>(null);
  const choice = (roomId !== null && state.choices[roomId]) || { kind: "default" as const };
  const resolved = resolveMusic(choice, theme, state.failed);
  // The main window keeps its music while hidden behind other windows.
  const { loop, gain } = playerTarget(resolved, {
    prefs: state.prefs,
    wish: state.wish,
    inRoom,
    foreground: true,
    focusing,
    away,
  });

  useEffect(() => {
    if (!fader.current && loop === null) return;
    fader.current ??= new Crossfader(createTrack);
    fader.current.apply({ loop, gain });
  }, [createTrack, loop, gain]);

  useEffect(
    () => () => {
      fader.current?.dispose();
      fader.current = null;
    },
    [],
  );
  return null;
}
