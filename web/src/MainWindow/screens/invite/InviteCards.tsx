// The invite cards as views: the room's art with its desks, who invites, the
// code in tiles and the wordmark. Both are laid out at 320 px and scaled to
// the width asked for, the same geometry the drawn PNG uses.

import { useId, type CSSProperties } from "react";
import { CARD_PICTURES, cardPicture, InviteSeats, leadLine } from "../../invites/inviteSeats";
import { inviteCardSubtitle, inviteCardTitle } from "../../invites/inviteTexts";
import { CARD_TEXTS } from "./inviteDialogTexts";
import "./inviteCards.css";

const CARD_W = 320;
const pct = (n: number) => `${(n * 100).toFixed(3)}%`;

function Scaled({ width, height, children }: { width: number; height: number; children: React.ReactNode }) {
  const scale = width / CARD_W;
  return (
    <div className="invite-card-frame" style={{ width, height: height * scale }}>
      <div className="invite-card" style={{ "--card-scale": scale, height } as CSSProperties}>
        {children}
      </div>
    </div>
  );
}

function Picture({ name, className, style }: { name: string; className: string; style?: CSSProperties }) {
  const src = cardPicture(name);
  return src ? (
    <img className={className} src={src} alt="" style={style} draggable={false} />
  ) : (
    <span className={`${className} invite-card-missing`} style={style} />
  );
}

function Wordmark() {
  return (
    <div className="invite-card-foot">
      <span className="invite-card-wordmark">{CARD_TEXTS.wordmark}</span>
      <span className="invite-card-free">{CARD_TEXTS.freeToDownload}</span>
    </div>
  );
}

export interface RoomInviteCardProps {
  roomName: string;
  theme: string;
  inviterName: string | null;
  inviterAvatar: unknown;
  deskCount?: number;
  here?: number | null;
  people?: readonly unknown[];
  code: string | null;
  onCopyCode?: () => void;
  width?: number;
}

export function RoomInviteCard({
  roomName,
  theme,
  inviterName,
  inviterAvatar,
  deskCount = 10,
  here,
  people,
  code,
  onCopyCode,
  width = 320,
}: RoomInviteCardProps) {
  const seats = InviteSeats(deskCount, here, people ?? [], inviterAvatar);
  const describedBy = useId();
  const tiles = [...(code ?? "")].map((ch, i) => (
    <span key={i} className="invite-card-tile">
      {ch}
    </span>
  ));
  return (
    <Scaled width={width} height={472}>
      <div className="invite-card-art">
        <Picture name={CARD_PICTURES.room(theme)} className="invite-card-room" />
        {seats.desks.map((desk, i) => (
          <Picture
            key={i}
            name={desk.occupied ? CARD_PICTURES.sprite(desk.avatar) : CARD_PICTURES.emptyDesk}
            className="invite-card-seat"
            style={{ left: pct(desk.box.left), width: pct(desk.box.width), bottom: pct(desk.box.bottom) }}
          />
        ))}
      </div>
      <div className="invite-card-body">
        <p className="invite-card-lead">
          <Picture name={CARD_PICTURES.head(inviterAvatar)} className="invite-card-head" />
          <span className="invite-card-lead-text">{leadLine(inviterName)}</span>
        </p>
        <p className="invite-card-room-name" title={roomName}>
          {roomName}
        </p>
        {seats.line && (
          <p className="invite-card-line">
            <span className={`invite-card-dot invite-card-dot--${seats.line.tone === "full" ? "full" : "open"}`} />
            {seats.line.text}
          </p>
        )}
        {code &&
          (onCopyCode ? (
            <>
              <button type="button" className="invite-card-tiles" aria-describedby={describedBy} onClick={onCopyCode}>
                {tiles}
              </button>
              <span id={describedBy} className="ui-visually-hidden">
                {CARD_TEXTS.joinCode(code)}
              </span>
            </>
          ) : (
            <div className="invite-card-tiles">{tiles}</div>
          ))}
        <hr className="invite-card-rule" />
        <Wordmark />
      </div>
    </Scaled>
  );
}

export interface FriendInviteCardProps {
  roomName: string;
  theme: string;
  name: string | null;
  avatar: unknown;
  /** How many free ranges are offered; none gives no pill. */
  ranges: number;
  code: string | null;
  width?: number;
}

export function FriendInviteCard({ roomName, theme, name, avatar, ranges, code, width = 320 }: FriendInviteCardProps) {
  const pill = inviteCardSubtitle(ranges > 0);
  return (
    <Scaled width={width} height={494}>
      <div className="invite-card-art">
        <Picture name={CARD_PICTURES.room(theme)} className="invite-card-room" />
        <Picture
          name={CARD_PICTURES.sprite(avatar)}
          className="invite-card-seat"
          style={{ left: "10%", width: "34%", bottom: "5%" }}
        />
        <Picture
          name={CARD_PICTURES.emptyDesk}
          className="invite-card-seat"
          style={{ left: "56%", width: "34%", bottom: "5%" }}
        />
        <span className="invite-card-your-desk">{CARD_TEXTS.yourDesk}</span>
      </div>
      <div className="invite-card-body invite-card-body--centred">
        <p className="invite-card-friend-room" title={roomName}>
          {roomName}
        </p>
        <p className="invite-card-headline">{inviteCardTitle(name)}</p>
        {pill && <span className="invite-card-pill">{pill}</span>}
        {code ? (
          <div className="invite-card-tiles invite-card-tiles--fixed" role="img" aria-label={CARD_TEXTS.code(code)}>
            {[...code].map((ch, i) => (
              <span key={i} className="invite-card-tile">
                {ch}
              </span>
            ))}
          </div>
        ) : (
          <div className="invite-card-tiles invite-card-tiles--fixed invite-card-tiles--dim" aria-hidden>
            {[...CARD_TEXTS.notMade].map((ch, i) => (
              <span key={i} className="invite-card-tile">
                {ch}
              </span>
            ))}
          </div>
        )}
        <hr className="invite-card-rule" />
        <Wordmark />
      </div>
    </Scaled>
  );
}
