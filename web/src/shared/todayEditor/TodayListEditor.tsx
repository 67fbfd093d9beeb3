// The user's own today list, editable in place: tick, add, reorder, remove
// and ask the room for help with one item. Every edit goes through the
// window's today store, which shows it at once and then saves it.

import { useEffect, useRef, useState, useSyncExternalStore, type FormEvent, type KeyboardEvent } from "react";
import type { TodayStore } from "../today/todayStore";
import { currentItem } from "../today/todayItems";
import {
  EMPTY_LIST_TEXT,
  FIVE_OPEN_TEXT,
  HELP_NOTE_MAX,
  ITEM_TEXT_MAX,
  askNote,
  clampItemText,
  listCounts,
  rowControls,
  shownText,
} from "./editorRules";
import "./todayEditor.css";

export interface TodayListEditorProps {
  store: TodayStore;
  compact?: boolean;
  autoFocusAdd?: boolean;
  onAsking?: (asking: boolean) => void;
}

export function useTodayVersion(store: TodayStore): number {
  return useSyncExternalStore(
    (listener) => store.subscribe(listener),
    () => store.version,
    () => store.version,
  );
}

export function TodayListEditor({ store, compact = false, autoFocusAdd = false, onAsking }: TodayListEditorProps) {
  useTodayVersion(store);
  const items = store.mine().items;
  const current = currentItem(store.mine());
  const counts = listCounts(items);
  const [askingId, setAskingId] = useState<string | null>(null);
  const [note, setNote] = useState("");
  const [draft, setDraft] = useState("");
  const onAskingRef = useRef(onAsking);
  onAskingRef.current = onAsking;

  const asking = askingId !== null && items.some((i) => i.id === askingId && i.state !== "done" && i.state !== "stuck");
  useEffect(() => {
    onAskingRef.current?.(asking);
  }, [asking]);

  const openAsk = (id: string) => {
    if (askingId === id) {
      setAskingId(null);
      return;
    }
    setNote("");
    setAskingId(id);
  };

  const ask = (id: string) => {
    void store.askHelp(id, askNote(note));
    setAskingId(null);
    setNote("");
  };

  const add = (event: FormEvent) => {
    event.preventDefault();
    const text = draft.trim();
    if (text === "") return;
    void store.add(text);
    setDraft("");
  };

  return (
    <div className={`today-editor${compact ? " compact" : ""}`}>
      {items.length === 0 ? (
        <p className="today-empty">{EMPTY_LIST_TEXT}</p>
      ) : (
        <ul className="today-rows">
          {items.map((item, index) => {
            const controls = rowControls(items, index, compact);
            const text = shownText(item.text);
            const isNow = !compact && item === current;
            const rowAsking = asking && askingId === item.id;
            const states = [
              item.state === "done" && "done",
              item.state === "stuck" && "stuck",
              isNow && "now",
              rowAsking && "asking",
            ]
              .filter(Boolean)
              .join(" ");
            return (
              <li key={item.id} className={`today-row ${states}`.trim()} data-state={states || undefined}>
                <div className="today-row-main">
                  <input
                    type="checkbox"
                    checked={item.state === "done"}
                    aria-label={`Done: ${item.text}`}
                    onChange={() => void store.tick(item.id)}
                  />
                  <span className="today-text">{text}</span>
                  {isNow && <span className="today-now">Now</span>}
                  {controls.help === "idle" && (
                    <button
                      type="button"
                      className="today-help"
                      aria-label={`Need help with ${item.text}`}
                      title={`Need help with ${item.text}`}
                      aria-expanded={rowAsking}
                      onClick={() => openAsk(item.id)}
                    >
                      ✋
                    </button>
                  )}
                  {controls.help === "asked" && (
                    <button
                      type="button"
                      className="today-help"
                      aria-pressed="true"
                      aria-label={`Asked for help with ${item.text}. Clear`}
                      title={
                        item.stuckNote
                          ? `Asked for help: ${item.stuckNote} · Click to clear`
                          : "Asked for help · Click to clear"
                      }
                      onClick={() => void store.clearHelp(item.id)}
                    >
                      ✋
                    </button>
                  )}
                  {!compact && item.state !== "done" && (
                    <>
                      {controls.up ? (
                        <button
                          type="button"
                          className="today-move"
                          aria-label={`Move up: ${item.text}`}
                          title="Move up"
                          onClick={() => void store.move(item.id, -1)}
                        >
                          ↑
                        </button>
                      ) : (
                        <span className="today-move-gap" aria-hidden="true" />
                      )}
                      {controls.down ? (
                        <button
                          type="button"
                          className="today-move"
                          aria-label={`Move down: ${item.text}`}
                          title="Move down"
                          onClick={() => void store.move(item.id, 1)}
                        >
                          ↓
                        </button>
                      ) : (
                        <span className="today-move-gap" aria-hidden="true" />
                      )}
                    </>
                  )}
                  {controls.remove && (
                    <button
                      type="button"
                      className="today-remove"
                      aria-label={`Remove: ${item.text}`}
                      title="Remove"
                      onClick={() => {
                        if (askingId === item.id) setAskingId(null);
                        void store.remove(item.id);
                      }}
                    >
                      ✕
                    </button>
                  )}
                </div>
                {rowAsking && (
                  <AskForm note={note} onNote={setNote} onAsk={() => ask(item.id)} onCancel={() => setAskingId(null)} />
                )}
              </li>
            );
          })}
        </ul>
      )}
      {counts.canAdd ? (
        <form className="today-add" onSubmit={add}>
          <input
            type="text"
            aria-label="Add something"
            placeholder="Add something"
            maxLength={ITEM_TEXT_MAX}
            value={draft}
            autoFocus={autoFocusAdd}
            onChange={(event) => setDraft(clampItemText(event.target.value))}
          />
          <button type="submit">Add</button>
        </form>
      ) : (
        <p className="today-full">{FIVE_OPEN_TEXT}</p>
      )}
    </div>
  );
}

function AskForm({
  note,
  onNote,
  onAsk,
  onCancel,
}: {
  note: string;
  onNote: (note: string) => void;
  onAsk: () => void;
  onCancel: () => void;
}) {
  const field = useRef<HTMLInputElement>(null);
  useEffect(() => field.current?.focus(), []);
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== "Escape") return;
    // The form closes alone; whatever sits behind it stays open.
    event.stopPropagation();
    event.nativeEvent.stopImmediatePropagation();
    event.preventDefault();
    onCancel();
  };
  return (
    <div className="today-ask" onKeyDownCapture={onKeyDown}>
      <label>
        <span>What’s blocking you?</span> <span className="today-optional">optional</span>
        <input
          ref={field}
          type="text"
          maxLength={HELP_NOTE_MAX}
          placeholder="e.g. webhook returns 400 on every event"
          value={note}
          onChange={(event) => onNote(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter") {
              event.preventDefault();
              onAsk();
            }
          }}
        />
      </label>
      <span className="today-count">{`${[...note].length}/${HELP_NOTE_MAX}`}</span>
      <button type="button" onClick={onAsk}>
        Ask for help
      </button>
      <button type="button" onClick={onCancel}>
        Cancel
      </button>
    </div>
  );
}
