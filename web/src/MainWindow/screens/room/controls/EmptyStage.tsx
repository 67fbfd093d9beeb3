// The stage before the user has any room: the greenhouse, dimmed, behind a
// centred card whose content the page gives.

import type { ReactNode } from "react";
import { pictureUrl } from "../../../../shared/roomPictures";
import { wideArtFile } from "../../../stage/stageThemes";
import { CONTROLS_TEXTS } from "./controlsTexts";

const EMPTY_STAGE_THEME = "greenhouse";

export function EmptyStage({ children }: { children: ReactNode }) {
  const art = pictureUrl(wideArtFile(EMPTY_STAGE_THEME));
  return (
    <section className="room-empty-stage" aria-label={CONTROLS_TEXTS.noRoomYet}>
      {art && <img className="room-empty-stage-art" src={art} alt="" draggable={false} />}
      <div className="room-empty-stage-card">{children}</div>
    </section>
  );
}
