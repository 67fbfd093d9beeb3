// Opens the room settings card of the current room when the room page asks
// for it (its actions menu, the requests banner), on the tab it names, and
// tells the room page when the card closes so it reads its requests again.
// A new current room starts a new card; no room closes it.

import { useState } from "react";
import type { ViewSnapshot } from "../../../shared/snapshot";
import { raisePageEvent, usePageEvent } from "../../../shared/pageEvents";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import { lazyDialog } from "../../frame/lazyPlace";
import type { RoomSettingsTab } from "./RoomSettingsCard";

// The card's chunk loads the first time it opens.
const RoomSettingsCard = lazyDialog(() => import("./RoomSettingsCard").then((m) => m.RoomSettingsCard));

const roomOf = (s: ViewSnapshot) => s.room;

export function RoomSettingsHost() {
  const room = useSnapshotSlice(roomOf);
  const [tab, setTab] = useState<RoomSettingsTab | null>(null);
  usePageEvent("qm:open-room-settings", (asked) => setTab(asked === "requests" ? "requests" : "room"));

  if (!tab || !room) return null;
  const close = () => {
    setTab(null);
    raisePageEvent("rarederuza:room-settings-closed");
  };
  return <RoomSettingsCard key={room.id} roomId={room.id} roomName={room.name} initialTab={tab} onClose={close} />;
}
