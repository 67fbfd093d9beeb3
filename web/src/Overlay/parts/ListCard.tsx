// The bar and stack styles' card for one person: their today list, with the
// user's own list editable in place (tick, ask for help, clear) and others'
// items open to help or a cheer.

import { useEffect, useRef, useState } from "react";
import { CharacterImage } from "../../shared/looks";
import type { Buddy } from "../../shared/snapshot";
import { toneStyle } from "../../shared/statusWords";
import { HELP_NOTE_MAX, helpNote, type TodayItem, type TodayList } from "../../shared/today/todayItems";
import type { TodayStore } from "../../shared/today/todayStore";
import { listCardRows } from "../listCardSize";
import { openPersonView } from "./cardActions";
import { Button } from "../../ui/Button";
import "../../shared/overlayWidget/widget.css";
import "./cards.css";

export type ListCardEdits = Pick<TodayStore, "tick" | "askHelp" | "clearHelp" | "cheer">;

export interface ListCardProps {
  buddy: Buddy;
  /** The user's own list for the user, else the person's list, when loaded. */
  list: TodayList | undefined;
  /** The item whose ask-for-help form is open. */
  askId: string | null;
  /** Opens the ask form on an item, or closes it with null. */
  onAsk: (itemId: string | null) => void;
  /** Closes every pop-up. */
  onClose: () => void;
  onOpenPerson: (userId: string, view: "stuck" | "status") => void;
  today: ListCardEdits;
}

export const ASK_QUESTION = "What’s blocking you?";
export const ASK_PLACEHOLDER = "e.g. webhook returns 400 on every event";

function AskForm({
  item,
  onDone,
  onCancel,
}: {
  item: TodayItem;
  onDone: (note: string) => void;
  onCancel: () => void;
}) {
  const [text, setText] = useState("");
  const field = useRef<HTMLInputElement>(null);
  useEffect(() => {
    field.current?.focus({ preventScroll: true });
  }, [item.id]);
  // Escape closes only the form. The overlay's own Escape handler (on the
  // document) would close the whole card, so this one listens earlier.
  const cancel = useRef(onCancel);
  cancel.current = onCancel;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || event.isComposing) return;
      event.stopPropagation();
      event.preventDefault();
      cancel.current();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, []);
  return (
    <form
      className="list-ask"
      onSubmit={(event) => {
        event.preventDefault();
        onDone(text);
        setText("");
      }}
    >
      <label className="list-ask-question">
        {ASK_QUESTION} <span className="list-ask-optional">optional</span>
        <input
          ref={field}
          value={text}
          maxLength={HELP_NOTE_MAX}
          placeholder={ASK_PLACEHOLDER}
          onChange={(event) => setText(event.target.value)}
        />
      </label>
      <div className="list-ask-buttons">
        <Button type="submit" size="sm" variant="help">
          Ask for help
        </Button>
        <Button size="sm" variant="quiet" onClick={onCancel}>
          Cancel
        </Button>
      </div>
    </form>
  );
}

export function ListCard({ buddy, list, askId, onAsk, onClose, onOpenPerson, today }: ListCardProps) {
  const mine = buddy.isMe;
  const rows = listCardRows(list);
  const items = list?.items ?? [];
  const done = items.filter((i) => i.state === "done").length;
  const asking =
    mine && askId !== null ? items.find((i) => i.id === askId && i.state !== "done" && i.state !== "stuck") : undefined;

  const rowButton = (item: TodayItem) => {
    if (mine && item.state === "stuck") {
      return (
        <button
          type="button"
          className="list-row-button"
          aria-label={`Clear Needs help: ${item.text}`}
          onClick={() => void today.clearHelp(item.id)}
        >
          Clear
        </button>
      );
    }
    if (mine && item.state !== "done") {
      return (
        <button
          type="button"
          className={`list-row-button${askId === item.id ? " is-on" : ""}`}
          title="Ask the room for help with this"
          aria-label={`Ask for help: ${item.text}`}
          aria-expanded={askId === item.id}
          onClick={() => onAsk(askId === item.id ? null : item.id)}
        >
          ✋
        </button>
      );
    }
    if (!mine && item.state === "stuck") {
      return (
        <button
          type="button"
          className="list-row-button is-primary"
          onClick={() => {
            onClose();
            onOpenPerson(buddy.userId, openPersonView(buddy));
          }}
        >
          Help
        </button>
      );
    }
    if (!mine && item.state === "done") {
      return (
        <button type="button" className="list-row-button" onClick={() => void today.cheer(buddy.userId, item.id)}>
          Cheer
        </button>
      );
    }
    return null;
  };

  return (
    <div className="list-card" role="dialog" aria-label={mine ? "Your list" : buddy.name}>
      <div className="list-card-head">
        <CharacterImage kind="head" look={buddy.look} avatarId={buddy.avatarId} name={buddy.name} />
        <span className="list-card-name">{mine ? "Your list" : buddy.name}</span>
        <span className="list-card-status" style={{ color: toneStyle(buddy).colour }}>
          {toneStyle(buddy).label}
        </span>
        {items.length > 0 && <span className="list-card-count">{`${done} of ${items.length}`}</span>}
      </div>
      {rows.length === 0 ? (
        <div className="list-card-empty">{mine ? "Nothing yet." : "No list today."}</div>
      ) : (
        <ul className="list-card-rows">
          {rows.map((item) => {
            const isDone = item.state === "done";
            return (
              <li key={item.id} className={`list-row is-${item.state}`}>
                <div className="list-row-line">
                  {mine ? (
                    <input
                      type="checkbox"
                      checked={isDone}
                      aria-label={isDone ? `Undo ${item.text}` : `Done: ${item.text}`}
                      onChange={() => void today.tick(item.id)}
                    />
                  ) : (
                    <span className={`list-row-check${isDone ? " is-checked" : ""}`} aria-hidden="true">
                      {isDone ? "✓" : ""}
                    </span>
                  )}
                  <span className="list-row-text">{item.text}</span>
                  {item.state === "stuck" && <span className="list-row-tag">Needs help</span>}
                  {isDone && item.cheers > 0 && <span className="list-row-cheers">{`🎉 ${item.cheers}`}</span>}
                  {rowButton(item)}
                </div>
                {item.state === "stuck" && item.stuckNote && <div className="list-row-note">{item.stuckNote}</div>}
              </li>
            );
          })}
        </ul>
      )}
      {asking && (
        <AskForm
          item={asking}
          onCancel={() => onAsk(null)}
          onDone={(note) => {
            // The backend keeps the note as given, so it is trimmed and cut here.
            void today.askHelp(asking.id, helpNote(note) ?? "");
            onAsk(null);
          }}
        />
      )}
    </div>
  );
}
