// The room music button with fixture data: off, playing and faded, and its
// pop-over with the room's default, another loop, an own file, an own file
// that could not be played, a theme without a loop, and no room.

import { MusicButton } from "../../MainWindow/music/MusicButton";
import { CHOICES_KEY, PREFS_KEY } from "../../MainWindow/music/musicPrefs";
import { MusicStore } from "../../MainWindow/music/musicStore";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";

function fixtureStore(stored: Record<string, string>, failed: string[] = []): MusicStore {
  const data = new Map(Object.entries(stored));
  const store = new MusicStore({
    storage: { getItem: (k) => data.get(k) ?? null, setItem: (k, v) => void data.set(k, v) },
    files: { put: async () => {}, remove: async () => {} },
    forget: () => {},
  });
  for (const id of failed) store.trackFailed(`own:${id}`);
  return store;
}

const PLAYING = { [PREFS_KEY]: '{"autoPlay":true,"volume":0.6}' };
const OWN = { ...PLAYING, [CHOICES_KEY]: '{"r1":{"kind":"own","id":"f1","name":"Rain on the window.mp3"}}' };

const TOGGLES = [
  { label: "Off", store: fixtureStore({}), focusing: false },
  { label: "Playing", store: fixtureStore(PLAYING), focusing: false },
  { label: "Faded while focusing", store: fixtureStore(PLAYING), focusing: true },
];

const POPOVERS = [
  { label: "The room's default", store: fixtureStore(PLAYING), roomId: "r1", theme: "greenhouse" },
  {
    label: "Another loop chosen, paused",
    store: fixtureStore({ [CHOICES_KEY]: '{"r1":{"kind":"track","theme":"lake_loft"}}' }),
    roomId: "r1",
    theme: "greenhouse",
  },
  { label: "An own file", store: fixtureStore(OWN), roomId: "r1", theme: "greenhouse" },
  { label: "An own file that couldn't be played", store: fixtureStore(OWN, ["f1"]), roomId: "r1", theme: "greenhouse" },
  { label: "A theme without a loop", store: fixtureStore(PLAYING), roomId: "r1", theme: "workshop" },
  { label: "No room", store: fixtureStore({}), roomId: null, theme: null },
];

const quiet = () => {};

export function RoomMusicSheet() {
  return (
    <Sheet
      id="room-music"
      title="Room music"
      intro="On the room page: play or pause the room's loop; the pop-over sets the volume, the loop for this room or a file of the user's own."
    >
      <Group title="The toggle">
        <Specimens>
          {TOGGLES.map(({ label, store, focusing }) => (
            <Specimen key={label} label={label}>
              <MusicButton
                store={store}
                preload={quiet}
                roomId="r1"
                theme="greenhouse"
                focusing={focusing}
                away={false}
              />
            </Specimen>
          ))}
        </Specimens>
      </Group>
      <Group title="The pop-over">
        <Specimens>
          {POPOVERS.map(({ label, store, roomId, theme }) => (
            <Specimen key={label} label={label}>
              <div className="gallery-room-music">
                <MusicButton
                  store={store}
                  preload={quiet}
                  roomId={roomId}
                  theme={theme}
                  focusing={false}
                  away={false}
                  shownInPlace
                />
              </div>
            </Specimen>
          ))}
        </Specimens>
      </Group>
    </Sheet>
  );
}
