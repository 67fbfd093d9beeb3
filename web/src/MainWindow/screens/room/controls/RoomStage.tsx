// The room's stage with the page's own controls around it, until the room
// page arranges them: the notices above, the scene with its corner menu and
// the sit-down pill or card on it, the focus controls below, the
// invitations to other rooms, when people are usually here, and the stand-up
// confirmation.

import { useRef, type ReactNode } from "react";
import { STAGE_SLOT_ATTRIBUTE } from "../../../../shared/todayEditor/ListDialog";
import { RoomUsualHours } from "../../plans/FramePlans";
import { RoomScenePlace } from "../RoomScenePlace";
import { EmptyStage } from "./EmptyStage";
import { FocusControls } from "./FocusControls";
import { InvitationsCard } from "./Invitations";
import { SceneMenu } from "./RoomActions";
import { SitDown } from "./SitDown";
import { StageBanners } from "./StageBanners";
import { StandConfirmDialog } from "./StandConfirm";
import { useMayDecorate } from "./useMayDecorate";
import "./roomControls.css";

export type ShowToast = (text: string, ms: number) => void;

export function RoomStage({ toast }: { toast: ShowToast }) {
  const frame = useRef<HTMLDivElement>(null);
  const mayDecorate = useMayDecorate();
  return (
    <div className="room-stage-area">
      <StageBanners />
      <div className="room-stage-frame" ref={frame} {...{ [STAGE_SLOT_ATTRIBUTE]: "" }}>
        <RoomScenePlace menu={<SceneMenu />} mayDecorate={mayDecorate} />
        <SitDown frame={frame} />
      </div>
      <div className="room-stage-controls">
        <FocusControls toast={toast} />
      </div>
      <InvitationsCard />
      <RoomUsualHours />
      <StandConfirmDialog />
    </div>
  );
}

/** Before the user has a room: the empty stage with the page's line, and any invitations. */
export function NoRoomStage({ children }: { children: ReactNode }) {
  return (
    <div className="room-stage-area">
      <EmptyStage>{children}</EmptyStage>
      <InvitationsCard />
    </div>
  );
}
