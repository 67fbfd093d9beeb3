// "Invite": the small choice between a room invite ("Cowork now") and a
// friend invite with free times ("Plan a time"), opened under the control
// that asked for it.

import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { useDismissLayer } from "../../../ui/layers";
import { chooserPlace, chooserRows, type ChooserRow } from "./chooserView";
import { CHOOSER_TEXTS as T } from "./inviteDialogTexts";
import { useFriendInvitesOn } from "./useFriendInvitesOn";
import "./inviteDialogs.css";

export interface InviteChooserProps {
  roomName: string;
  /** The other people at desks. */
  here: number;
  desksOpen: number;
  onClose(): void;
  onFriend(): void;
  onRoom(): void;
}

export const INVITE_ANCHOR = "[data-invite-anchor]";

export function InviteChooser({ roomName, here, desksOpen, onClose, onFriend, onRoom }: InviteChooserProps) {
  const friendOn = useFriendInvitesOn();
  const rows = chooserRows(friendOn, here);
  const box = useRef<HTMLDivElement>(null);
  const first = useRef<HTMLButtonElement>(null);
  const [place, setPlace] = useState<{ top: number; right: number } | null>(null);
  useDismissLayer(true, onClose, [box]);

  useLayoutEffect(() => {
    const anchor = document.querySelector(INVITE_ANCHOR)?.getBoundingClientRect() ?? null;
    setPlace(chooserPlace(anchor, window.innerWidth));
  }, []);
  const lead = rows[0];
  useEffect(() => first.current?.focus(), [lead]);

  const row = (kind: ChooserRow, index: number) => {
    const room = kind === "room";
    return (
      <button
        key={kind}
        ref={index === 0 ? first : undefined}
        type="button"
        className="invite-chooser-row"
        onClick={room ? onRoom : onFriend}
      >
        <span className="invite-chooser-title">{room ? T.coworkNow : T.planTime}</span>
        <span className="invite-chooser-line">{room ? T.coworkLine(roomName, desksOpen) : T.planLine}</span>
      </button>
    );
  };

  return (
    <>
      <button type="button" className="invite-chooser-backdrop" aria-label={T.close} onClick={onClose} tabIndex={-1} />
      <div
        ref={box}
        role="dialog"
        aria-label={T.label}
        className={place ? "invite-chooser" : "invite-chooser invite-chooser--centred"}
        style={place ?? undefined}
        onKeyDown={(e) => {
          if (e.key === "Escape") {
            e.stopPropagation();
            onClose();
          }
        }}
      >
        {rows.map(row)}
      </div>
    </>
  );
}
