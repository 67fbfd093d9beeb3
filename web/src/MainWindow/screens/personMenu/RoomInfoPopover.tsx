// The room info pop-over behind the scene head's "i": the room's name and
// information, and the ways to bring someone in. It stands under its button
// and follows the window's size; it stays hidden until it is placed.

import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { useDismiss } from "../../../shared/dismissStack";
import { raisePageEvent } from "../../../shared/pageEvents";
import { deviceTimeZone } from "../../../shared/time/timeZone";
import { Button } from "../../../ui/Button";
import type { RoomInfo } from "../../backend/peopleRecords";
import { inviteChoices } from "../../invites/inviteChoices";
import { useServices } from "../../root/services";
import { RoomInfoView } from "../roomInfo/RoomInfoView";
import { roomInfoLeft } from "./personMenu";
import { MENU_TEXTS } from "./personMenuTexts";
import "./scenePopups.css";

const CHOICE_LABELS = { now: MENU_TEXTS.coworkNow, plan: MENU_TEXTS.planTime } as const;

export function RoomInfoPopover({
  roomId,
  roomName,
  othersInRoom,
  button,
  onClose,
}: {
  roomId: string;
  roomName: string;
  othersInRoom: boolean;
  /** The "i" button it stands under. */
  button: HTMLElement | null;
  onClose: () => void;
}) {
  const { backend, invites } = useServices();
  const [info, setInfo] = useState<RoomInfo | "loading" | "failed">("loading");
  const [invitesOn, setInvitesOn] = useState(() => invites.enabled());
  const [place, setPlace] = useState<{ left: number; top: number } | null>(null);
  const box = useRef<HTMLDivElement>(null);

  useEffect(() => {
    let live = true;
    backend.getRoomInfo(roomId).then(
      (answer) => live && setInfo(answer),
      () => live && setInfo("failed"),
    );
    return () => {
      live = false;
    };
  }, [backend, roomId]);

  useEffect(() => {
    const stop = invites.onEnabledChange(setInvitesOn);
    void invites.checkEnabled().then((on) => setInvitesOn(on));
    return stop;
  }, [invites]);

  useLayoutEffect(() => {
    if (!button) return;
    const measure = () => {
      const rect = button.getBoundingClientRect();
      setPlace({ left: roomInfoLeft(rect.left, window.innerWidth), top: rect.bottom + 8 });
    };
    measure();
    window.addEventListener("resize", measure);
    return () => window.removeEventListener("resize", measure);
  }, [button]);

  useDismiss(true, onClose, { within: [box, button] });

  const choices = inviteChoices({ personInvitesOn: invitesOn, othersInRoom });
  return (
    <div
      ref={box}
      className="room-info-popover"
      role="dialog"
      aria-label={`About ${roomName}`}
      data-testid="room-info"
      style={place ? { left: place.left, top: place.top } : { visibility: "hidden" }}
    >
      <p className="room-info-popover-name">{roomName}</p>
      {info === "loading" && <p className="room-info-popover-note">{MENU_TEXTS.roomInfoLoading}</p>}
      {info === "failed" && (
        <p className="room-info-popover-note" role="alert">
          {MENU_TEXTS.roomInfoFailed}
        </p>
      )}
      {typeof info === "object" && <RoomInfoView info={info} now={Date.now()} zone={deviceTimeZone()} />}
      <div className="room-info-popover-choices">
        {choices.map((mode, i) => (
          <Button
            key={mode}
            size="sm"
            variant={i === 0 ? "primary" : "secondary"}
            onClick={() => {
              onClose();
              raisePageEvent("qm:open-invite-chooser", mode);
            }}
          >
            {CHOICE_LABELS[mode]}
          </Button>
        ))}
      </div>
    </div>
  );
}
