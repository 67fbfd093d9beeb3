// Both invite cards as the pictures "Copy image" puts on the clipboard, drawn
// on the page: the gallery shows them beside the card views, and the browser
// tests compare them with their golden files.

import { useEffect, useState } from "react";
import {
  drawFriendInviteCard,
  drawRoomInviteCard,
  type FriendCardData,
  type RoomCardData,
} from "../../invites/cardDrawing";
import "./inviteCards.css";

function Drawn({ kind, draw }: { kind: string; draw: () => Promise<Blob> }) {
  const [url, setUrl] = useState<string | null>(null);
  const [failed, setFailed] = useState<string | null>(null);
  useEffect(() => {
    let made: string | null = null;
    draw().then(
      (png) => setUrl((made = URL.createObjectURL(png))),
      (e: unknown) => setFailed(e instanceof Error ? e.message : String(e)),
    );
    return () => {
      if (made) URL.revokeObjectURL(made);
    };
    // Drawn once.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  if (failed) return <p role="alert">{failed}</p>;
  return url ? (
    <img className="card-picture" data-card={kind} src={url} alt="" width={320} />
  ) : (
    <span className="card-picture card-picture--drawing" />
  );
}

export function CardPictures({ room, friend }: { room: RoomCardData; friend: FriendCardData }) {
  return (
    <div className="card-pictures">
      <Drawn kind="room" draw={() => drawRoomInviteCard(room)} />
      <Drawn kind="friend" draw={() => drawFriendInviteCard(friend)} />
    </div>
  );
}
