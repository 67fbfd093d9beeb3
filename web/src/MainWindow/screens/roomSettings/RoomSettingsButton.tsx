// The room page's way into the settings card: it opens on the requests while
// some wait for an answer, else on the room. The card's chunk loads the first
// time it opens.

import { useEffect, useRef, useState } from "react";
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
  const [open, setOpen] = useState<RoomSettingsTab | null>(null);
  // How many requests wait, read afresh for each room and change; a press
  // before the answer waits for it, so the card opens on the right tab.
  const pending = useRef<Promise<number>>(Promise.resolve(0));

  useEffect(() => {
    pending.current = backend.readRoomSettings().then(
      (settings) => (settings.roomId === roomId ? settings.pendingRequests : 0),
      () => 0,
    );
  }, [backend, roomId, version, open]);

  const press = () => {
    const asked = pending.current;
    void asked.then((waiting) => {
      if (asked === pending.current) setOpen(waiting > 0 ? "requests" : "room");
    });
  };

  return (
    <>
      <Button size="sm" icon="settings" onClick={press}>
        {CARD_TEXTS.title}
      </Button>
      {open && <RoomSettingsCard roomId={roomId} roomName={roomName} initialTab={open} onClose={() => setOpen(null)} />}
    </>
  );
}
