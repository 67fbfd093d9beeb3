// The replies of a conversation card, drawn like the room chat's lines:
// others' runs with their head at the end, names at the start and the time
// under the last line; the user's own on the right.

import { useState, type MouseEvent } from "react";
import { CharacterImage } from "../../../shared/looks/CharacterImage";
import { Tooltip } from "../../../ui/Tooltip";
import { MessageBody } from "../../chat/MessageBody";
import { MessageMenu, MessageMenuTrigger, type MenuAnchor } from "../../chat/MessageMenu";
import { openPerson } from "../../people/personSheet";
import type { ReplyPerson, ReplyRow } from "./threadReplies";
import { THREAD_TEXTS } from "./threadTexts";
import "../chat/ChatScreen.css";

type MessageRow = Extract<ReplyRow, { kind: "message" }>;

interface OpenMenu {
  row: MessageRow;
  anchor: MenuAnchor;
}

export function PersonHead({ person, className }: { person: ReplyPerson; className: string }) {
  return (
    <button
      type="button"
      className={`${className} ui-focus-ring`}
      aria-label={THREAD_TEXTS.openPerson(person.name)}
      onClick={() => openPerson(person)}
    >
      <CharacterImage
        kind="head"
        look={person.look}
        avatarId={person.avatarId ?? 1}
        name={person.name}
        className={`${className}-image`}
      />
    </button>
  );
}

function Message({
  row,
  menuOpen,
  onMenu,
}: {
  row: MessageRow;
  menuOpen: boolean;
  onMenu: (a: MenuAnchor | null) => void;
}) {
  const onContextMenu = (event: MouseEvent) => {
    if (!row.menu) return;
    event.preventDefault();
    onMenu({ x: event.clientX, y: event.clientY, align: "start" });
  };
  return (
    <div
      className={row.className}
      data-msg-id={row.id}
      style={{ marginTop: row.gapBefore }}
      onContextMenu={onContextMenu}
    >
      {!row.mine && (
        <div className="hm-chat-avatar">
          {row.showHead && row.person && <PersonHead person={row.person} className="hm-chat-head" />}
        </div>
      )}
      <div className="hm-chat-main">
        {row.showName && row.person && (
          <div className="hm-chat-meta">
            <button type="button" className="hm-chat-name ui-focus-ring" onClick={() => openPerson(row.person!)}>
              {row.name}
            </button>
          </div>
        )}
        <div className="hm-chat-bubble-row">
          <Tooltip label={row.tooltip}>
            <div className="hm-chat-bubble">
              <MessageBody segments={row.segments} />
            </div>
          </Tooltip>
          {row.menu && (
            <MessageMenuTrigger
              open={menuOpen}
              name={row.name}
              onToggle={(anchor) => onMenu(menuOpen ? null : anchor)}
            />
          )}
        </div>
        {row.time && <div className="hm-chat-time hm-thread-time">{row.time}</div>}
      </div>
    </div>
  );
}

export function ReplyList({ rows, label }: { rows: readonly ReplyRow[]; label: string }) {
  const [menu, setMenu] = useState<OpenMenu | null>(null);
  const shownMenu = menu && rows.some((r) => r.key === menu.row.key) ? menu : null;
  return (
    <div className="hm-thread-list" role="log" aria-label={label}>
      {rows.map((row) => {
        if (row.kind === "day")
          return (
            <div key={row.key} className="hm-chat-day">
              <span>{row.label}</span>
            </div>
          );
        if (row.kind === "solved")
          return (
            <p key={row.key} className="hm-thread-solved-line">
              {row.text}
            </p>
          );
        return (
          <Message
            key={row.key}
            row={row}
            menuOpen={shownMenu?.row.id === row.id}
            onMenu={(anchor) => setMenu(anchor ? { row, anchor } : null)}
          />
        );
      })}
      {shownMenu && shownMenu.row.person && (
        <MessageMenu
          key={shownMenu.row.id}
          messageId={shownMenu.row.id}
          authorId={shownMenu.row.person.userId}
          name={shownMenu.row.name}
          anchor={shownMenu.anchor}
          onClose={() => setMenu(null)}
        />
      )}
    </div>
  );
}
