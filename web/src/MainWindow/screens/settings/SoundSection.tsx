// Room music: whether it starts by itself when the user enters a room, and
// how loud it plays.

import { Card } from "../../../ui/Card";
import { Switch } from "../../../ui/Choice";
import { SectionHeader } from "../../../ui/Layout";
import { useMusicState, type MusicStore } from "../../music/musicStore";
import { SOUND_TEXTS as T } from "./settingsTexts";

export const VOLUME_STEP = 0.05;

export function SoundSection({ music }: { music: MusicStore }) {
  const { prefs } = useMusicState(music);
  return (
    <section className="settings-section" aria-labelledby="settings-sound">
      <div id="settings-sound">
        <SectionHeader title={T.heading} />
      </div>
      <Card className="settings-card">
        <Switch
          label={T.autoPlay}
          hint={T.autoPlayHint}
          checked={prefs.autoPlay}
          onChange={(event) => music.setAutoPlay(event.target.checked)}
        />
        <label className="settings-volume">
          <span>{T.volume}</span>
          <input
            type="range"
            min={0}
            max={1}
            step={VOLUME_STEP}
            value={prefs.volume}
            aria-valuetext={`${Math.round(prefs.volume * 100)}%`}
            onChange={(event) => music.setVolume(Number(event.target.value))}
          />
        </label>
      </Card>
    </section>
  );
}
