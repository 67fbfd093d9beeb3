// The quick switcher with fixture data: in a room at a desk (a stuck person,
// every action), with the hand up while away, without a room, a typed query,
// and nothing matching.

import { SwitcherPanel } from "../../MainWindow/screens/switcher/QuickSwitcher";
import { switcherItems, type SwitcherContext } from "../../MainWindow/screens/switcher/switcherView";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";

const ROOMS = [
  { id: "r1", name: "The Greenhouse" },
  { id: "r2", name: "Night Owls" },
];

const SEATED: SwitcherContext = {
  mySeat: "seated",
  myPose: "working",
  focusing: false,
  focusFeature: true,
  inRoom: true,
  rooms: ROOMS,
  currentRoomId: "r1",
  friendInvites: true,
  people: [
    { userId: "u-maya", name: "Maya", stuck: true },
    { userId: "u-leo", name: "Leo", stuck: false },
  ],
};

const STATES: Array<{ label: string; context: SwitcherContext; query?: string }> = [
  { label: "In a room, at a desk", context: SEATED },
  {
    label: "Away with the hand up, focusing",
    context: { ...SEATED, mySeat: "away", myPose: "need_hand", focusing: true },
  },
  {
    label: "No room yet",
    context: { ...SEATED, inRoom: false, currentRoomId: null, mySeat: "out", people: [], rooms: [] },
  },
  { label: "Typed “set”", context: SEATED, query: "set" },
  { label: "Typed “gt”: letters in order", context: SEATED, query: "gt" },
  { label: "Nothing matches", context: SEATED, query: "zzq" },
];

const quiet = () => {};

export function QuickSwitcherSheet() {
  return (
    <Sheet
      id="quick-switcher"
      title="Quick switcher"
      intro="Ctrl+K from anywhere in the main window: rooms, the people at desks and actions, found by typing."
    >
      <Group title="States">
        <Specimens>
          {STATES.map(({ label, context, query }) => (
            <Specimen key={label} label={label} wide>
              <div className="gallery-switcher">
                <SwitcherPanel
                  items={switcherItems(context)}
                  onRun={quiet}
                  onClose={quiet}
                  initialQuery={query}
                  focusOnOpen={false}
                />
              </div>
            </Specimen>
          ))}
        </Specimens>
      </Group>
    </Sheet>
  );
}
