// The room page's way into the settings card: it opens on the requests while
// some wait for an answer, else on the room. The card's chunk loads the first
// time it opens.

import { useEffect, useState } from "react";
import { Button } from "../../../ui/Button";
import { lazyDialog } from "../../frame/lazyPlace";
import { usePersonSheet } from "../../people/personSheet";
import { useServices } from "../../root/services";
import type { RoomSettingsTab } from "./RoomSettingsCard";
import { CARD_TEXTS } from "./roomSettingsTexts";

const RoomSettingsCard = lazyDialog(() => import("./RoomSettingsCard").then((m) => m.RoomSettingsCard));

export function RoomSettingsButton({ roomId, roomName }: { roomId: string; roomName: string }) {
  const { backend } = useServices();
  const { version } = usePersonSheet();
  const [pending, setPending] = useState(0);
  const [open, setOpen] = useState<RoomSettingsTab | null>(null);

  useEffect(() => {
    let live = true;
    backend.readRoomSettings().then(
      (settings) => live && setPending(settings.roomId === roomId ? settings.pendingRequests : 0),
      () => live && setPending(0),
    );
    return () => {
      live = false;
    };
  }, [backend, roomId, version, open]);

  return (
    <>
      <Button size="sm" icon="settings" onClick={() => setOpen(pending > 0 ? "requests" : "room")}>
        {CARD_TEXTS.title}
      </Button>
      {open && <RoomSettingsCard roomId={roomId} roomName={roomName} initialTab={open} onClose={() => setOpen(null)} />}
    </>
  );
}
