// The frame's "room" page: the room page, handed the frame's controls and
// the notification it kept for it.

import { RoomPage } from "../screens/roomPage/RoomPage";
import type { PlaceProps } from "./frameControls";
import { showToast } from "./toast";

export function RoomPlace({ state, frame, music }: PlaceProps) {
  return <RoomPage frame={frame} notifyOpen={state.notifyOpen} toast={showToast} music={music ?? null} />;
}
