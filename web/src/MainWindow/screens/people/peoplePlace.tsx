// The People page as the frame's place: opening a quillmoor's room goes
// through the frame.

import type { PlaceProps } from "../../frame/frameControls";
import { PeopleScreen } from "./PeopleScreen";

export function PeoplePlace({ frame }: PlaceProps) {
  return <PeopleScreen onOpenRoom={(roomId) => frame.switchRoom(roomId)} />;
}
