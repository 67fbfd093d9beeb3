// "Leave this room" with its confirmation, for the host and everyone else.

import { useState } from "react";
import { Button } from "../../../ui/Button";
import { ROOM_TAB_TEXTS as T } from "./roomSettingsTexts";

export function LeaveRoom({ roomName, onLeave }: { roomName: string; onLeave: () => void }) {
  const [asking, setAsking] = useState(false);
  if (!asking) {
    return (
      <div className="room-settings-leave">
        <Button variant="quiet" onClick={() => setAsking(true)}>
          {T.leave}
        </Button>
      </div>
    );
  }
  return (
    <div className="room-settings-confirm" role="group" aria-label={T.leave}>
      <p>{T.leaveQuestion(roomName)}</p>
      <div className="room-settings-confirm-actions">
        <Button variant="quiet" onClick={() => setAsking(false)}>
          {T.cancel}
        </Button>
        <Button variant="danger" onClick={onLeave}>
          {T.leave}
        </Button>
      </div>
    </div>
  );
}
