// The overlay's settings: on screen or not, its style, size, the user in it,
// quiet, other people's pets, its place, and what its colours mean.

import { QuietSwitch, ResetPosition, SizeChoice } from "../../../shared/OverlayControls";
import { useSend, useSnapshotSlice } from "../../../shared/snapshotSlice";
import type { BuddyStatus, ViewSnapshot } from "../../../shared/snapshot";
import { StatusChip } from "../../../shared/statusBar/StatusChip";
import { Card } from "../../../ui/Card";
import { Switch } from "../../../ui/Choice";
import { SectionHeader } from "../../../ui/Layout";
import { hideOtherPets, useHideOtherPets } from "../../stage/hideOtherPets";
import { BUDDIES_TEXTS as T } from "./settingsTexts";
import { StylePicker } from "./StylePicker";
import { StylePreview } from "./StylePreview";
import { previewPeople } from "./stylePreview";

const selectOverlay = (s: ViewSnapshot) => ({
  buddies: s.buddies,
  roomName: s.room?.name ?? null,
  hidden: s.overlayHidden,
  style: s.overlayStyle,
  size: s.overlaySize,
  // An older engine sends no "show me": it counts as on.
  showMe: s.overlayShowMe !== false,
  layout: s.overlayLayout,
});

// The chips without a status line: "STUCK" rather than the chip's "STUCK ON", which expects a line after it.
const LEGEND: ReadonlyArray<{ status: BuddyStatus; focusing: boolean; word?: string; meaning: string }> = [
  { status: "needs_hand", focusing: false, word: "STUCK", meaning: "Needs help" },
  { status: "celebrating", focusing: false, meaning: "A win to share" },
  { status: "working", focusing: true, meaning: "In a focus session" },
  { status: "away", focusing: false, meaning: "Stepped away" },
];

export function BuddiesSection() {
  const overlay = useSnapshotSlice(selectOverlay);
  const send = useSend();
  const petsHidden = useHideOtherPets();
  const people = previewPeople(overlay.buddies, overlay.showMe);
  return (
    <section className="settings-section" aria-labelledby="settings-buddies">
      <div id="settings-buddies">
        <SectionHeader title={T.heading} />
      </div>
      <Card className="settings-card">
        <Switch
          label={T.onScreen}
          checked={!overlay.hidden}
          onChange={(event) => send({ type: "set_overlay_hidden", hidden: !event.target.checked })}
        />
        <StylePicker
          value={overlay.style}
          onChange={(style) => send({ type: "set_overlay_style", style })}
          preview={(style) => (
            <StylePreview style={style} people={people} size={overlay.size} roomName={overlay.roomName} />
          )}
        />
        <SizeChoice value={overlay.size} onChange={(size) => send({ type: "set_overlay_size", size })} />
        <Switch
          label={T.showMe}
          hint={T.showMeHint}
          checked={overlay.showMe}
          onChange={(event) => send({ type: "set_overlay_show_me", show: event.target.checked })}
        />
        <QuietSwitch layout={overlay.layout} onChange={(layout) => send({ type: "set_overlay_layout", layout })} />
        <Switch
          label={T.pets}
          hint={T.petsHint}
          checked={!petsHidden}
          onChange={(event) => hideOtherPets.set(!event.target.checked)}
        />
        <div>
          <ResetPosition />
        </div>
        <div className="settings-legend" role="group" aria-labelledby="settings-legend-title">
          <h3 id="settings-legend-title" className="settings-subheading">
            {T.legendHeading}
          </h3>
          <ul>
            {LEGEND.map((row) => (
              <li key={row.meaning} className="settings-legend-row">
                <StatusChip status={row.status} focusing={row.focusing} word={row.word} size="sm" />
                <span>{row.meaning}</span>
              </li>
            ))}
          </ul>
        </div>
      </Card>
    </section>
  );
}
