// The rows of the room chat: day separators, quiet notes, messages and
// system lines, with status rows for stuck and celebrating lines. What each
// row shows comes from chatView; these only draw it and report presses.

import { useState, type MouseEvent } from "react";
import { CharacterImage } from "../../../shared/looks/CharacterImage";
import { StatusChip } from "../../../shared/statusBar/StatusChip";
import { Button } from "../../../ui/Button";
import { Tooltip } from "../../../ui/Tooltip";
import { MessageBody } from "../../chat/MessageBody";
import { MessageMenuTrigger, type MenuAnchor } from "../../chat/MessageMenu";
import type { CheerState } from "../../chat/optimisticCheer";
import { CHAT_TEXTS } from "./chatTexts";
import type { DrawnLine, DrawnRow, DrawnSystem, OpenTarget, PersonRef, StatusRowView } from "./chatView";

export interface RowHandlers {
  openPerson(person: PersonRef): void;
  open(target: OpenTarget): void;
  retry(id: string): void;
  cheer(postId: string, current: CheerState): void;
  /** The message whose menu is open, if any. */
  menuFor: string | null;
  toggleMenu(line: DrawnLine, anchor: MenuAnchor): void;
  openMenu(line: DrawnLine, anchor: MenuAnchor): void;
}

function Head({ person, className }: { person: PersonRef; className: string }) {
  return (
    <CharacterImage
      kind="head"
      look={person.look}
      avatarId={person.avatarId ?? 1}
      name={person.name}
      className={className}
    />
  );
}

function MessageRow({ line, on }: { line: DrawnLine; on: RowHandlers }) {
  const menuOpen = on.menuFor === line.id;
  const onContextMenu = (event: MouseEvent) => {
    if (!line.menu) return;
    event.preventDefault();
    on.openMenu(line, { x: event.clientX, y: event.clientY, align: "start" });
  };
  return (
    <div className={line.className} data-msg-id={line.id} onContextMenu={onContextMenu}>
      {!line.mine && (
        <div className="hm-chat-avatar">
          {line.head && line.person && (
            <button
              type="button"
              className="hm-chat-head ui-focus-ring"
              aria-label={CHAT_TEXTS.openPerson(line.name)}
              onClick={() => on.openPerson(line.person!)}
            >
              <Head person={line.person} className="hm-chat-head-image" />
            </button>
          )}
        </div>
      )}
      <div className="hm-chat-main">
        {line.head && (
          <div className="hm-chat-meta">
            {!line.mine && line.person && (
              <button type="button" className="hm-chat-name ui-focus-ring" onClick={() => on.openPerson(line.person!)}>
                {line.name}
              </button>
            )}
            {!line.mine && !line.person && <span className="hm-chat-name">{line.name}</span>}
            <span className="hm-chat-time">{line.time}</span>
          </div>
        )}
        <div className="hm-chat-bubble-row">
          <Tooltip label={line.tooltip}>
            <div className="hm-chat-bubble">
              <MessageBody segments={line.segments} />
            </div>
          </Tooltip>
          {line.menu && (
            <MessageMenuTrigger open={menuOpen} name={line.name} onToggle={(anchor) => on.toggleMenu(line, anchor)} />
          )}
        </div>
        {line.status === "sending" && <div className="hm-chat-state">{CHAT_TEXTS.sending}</div>}
        {line.status === "failed" && (
          <button type="button" className="hm-chat-retry ui-focus-ring" onClick={() => on.retry(line.id)}>
            {CHAT_TEXTS.notSent}
          </button>
        )}
      </div>
    </div>
  );
}

function StatusRow({ row, on }: { row: StatusRowView; on: RowHandlers }) {
  const [popping, setPopping] = useState(false);
  const cheer = row.cheer;
  return (
    <div className={row.className}>
      <button
        type="button"
        className="hm-status-head ui-focus-ring"
        aria-label={CHAT_TEXTS.openPerson(row.name)}
        onClick={() => on.openPerson(row.person)}
      >
        <Head person={row.person} className="hm-status-head-image" />
      </button>
      <div className="hm-status-main">
        <div className="hm-status-top">
          <button type="button" className="hm-status-name ui-focus-ring" onClick={() => on.openPerson(row.person)}>
            {row.name}
          </button>
          <StatusChip status={row.chip} size="sm" />
          {row.stuckFor && <span className="hm-status-time">{row.stuckFor}</span>}
          {row.finished && <span className="hm-status-time is-finished">{CHAT_TEXTS.finished}</span>}
        </div>
        <button type="button" className="hm-status-body ui-focus-ring" onClick={() => on.open(row.open)}>
          {row.body}
        </button>
        {row.noReplies && <div className="hm-status-note">{CHAT_TEXTS.noReplies}</div>}
        {row.cheeredBy && (
          <div className="hm-status-note">
            {CHAT_TEXTS.cheeredBy}
            {row.cheeredBy}
          </div>
        )}
        {(row.help || cheer || row.reply) && (
          <div className="hm-status-pills">
            {row.help && (
              <Button size="sm" variant="help" aria-label={row.help} onClick={() => on.open(row.open)}>
                {CHAT_TEXTS.help}
              </Button>
            )}
            {cheer && (
              <Button
                size="sm"
                variant="cheer"
                className={popping ? "hm-cheer is-popping" : "hm-cheer"}
                aria-pressed={cheer.pressed}
                aria-label={cheer.label}
                onAnimationEnd={() => setPopping(false)}
                onClick={() => {
                  if (cheer.pending) return;
                  if (!cheer.pressed) setPopping(true);
                  on.cheer(row.postId, { cheeredByMe: cheer.pressed, cheerNames: row.cheerNames });
                }}
              >
                {cheer.text}
              </Button>
            )}
            {row.reply && (
              <Button size="sm" variant="quiet" onClick={() => on.open(row.open)}>
                {CHAT_TEXTS.reply}
              </Button>
            )}
          </div>
        )}
        {row.cheerError && (
          <p className="hm-status-error" role="alert">
            {row.cheerError}
          </p>
        )}
      </div>
    </div>
  );
}

function SystemRowView({ row, on }: { row: DrawnSystem; on: RowHandlers }) {
  const [unfolded, setUnfolded] = useState(false);
  const body = row.body;
  return (
    <div className="hm-chat-system" data-msg-id={row.id}>
      {row.fold && (
        <>
          <button
            type="button"
            className="hm-fold ui-focus-ring"
            aria-expanded={unfolded}
            onClick={() => setUnfolded((open) => !open)}
          >
            {row.fold.label}
          </button>
          {unfolded && (
            <ul className="hm-folded">
              {row.fold.entries.map((entry) => (
                <li key={entry.key} className="hm-folded-line">
                  {entry.lead}
                  <b>{entry.body}</b>
                </li>
              ))}
            </ul>
          )}
        </>
      )}
      {body.kind === "status" ? (
        <StatusRow row={body} on={on} />
      ) : body.kind === "solved" ? (
        <button
          type="button"
          className="hm-system-line hm-solved ui-focus-ring"
          aria-label={body.label}
          onClick={() => on.open(body.open)}
        >
          {body.lead}
          <b>{body.body}</b>
        </button>
      ) : (
        <p className="hm-system-line">
          {body.lead}
          <b>{body.body}</b>
          {body.time && ` · ${body.time}`}
        </p>
      )}
    </div>
  );
}

export function ChatRow({ row, on }: { row: DrawnRow; on: RowHandlers }) {
  if (row.kind === "day")
    return (
      <div className="hm-chat-day">
        <span>{row.label}</span>
      </div>
    );
  if (row.kind === "quiet") return <p className="hm-chat-quiet">{row.text}</p>;
  if (row.kind === "system") return <SystemRowView row={row} on={on} />;
  return <MessageRow line={row} on={on} />;
}
