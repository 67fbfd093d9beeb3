// The user's list for today as the home page shows it, on the seat card and
// on the Today card: tick, and in edit mode make an item the current one,
// remove it, or add one (40 characters, five open at most).

import { useState, type FormEvent, type RefObject } from "react";
import type { TodayStore } from "../../../shared/today/todayStore";
import { currentItem } from "../../../shared/today/todayItems";
import { ITEM_TEXT_MAX, clampItemText, listCounts } from "../../../shared/todayEditor/editorRules";
import { useTodayVersion } from "../../../shared/todayEditor/TodayListEditor";
import { Button } from "../../../ui/Button";
import { cx } from "../../../ui/classNames";
import { HOME_TEXTS } from "./homeTexts";

export interface HomeTodayListProps {
  store: TodayStore;
  editing: boolean;
  /** Minutes left of the user's timed focus. */
  focusLeft: number | null;
  addRef?: RefObject<HTMLInputElement | null>;
}

export function HomeTodayList({ store, editing, focusLeft, addRef }: HomeTodayListProps) {
  useTodayVersion(store);
  const items = store.mine().items;
  const current = currentItem(store.mine());
  const counts = listCounts(items);
  const [draft, setDraft] = useState("");
  const [ticked, setTicked] = useState<string | null>(null);

  const add = (event: FormEvent) => {
    event.preventDefault();
    const text = draft.trim();
    if (text === "") return;
    void store.add(text);
    setDraft("");
  };

  return (
    <div className="home-today">
      {items.length === 0 && !editing ? (
        <p className="home-card-empty">{HOME_TEXTS.nothingYet}</p>
      ) : (
        <ul className="home-today-rows">
          {items.map((item) => {
            const isCurrent = item === current;
            const done = item.state === "done";
            return (
              <li
                key={item.id}
                className={cx("home-today-row", done && "is-done", item.state === "stuck" && "is-stuck")}
              >
                <input
                  type="checkbox"
                  className={cx("home-today-check", ticked === item.id && done && "is-ticked")}
                  checked={done}
                  aria-label={HOME_TEXTS.doneLabel(item.text)}
                  onChange={() => {
                    setTicked(done ? null : item.id);
                    void store.tick(item.id);
                  }}
                />
                <span className="home-today-text" title={item.text}>
                  {item.text}
                </span>
                {item.state === "stuck" && <span className="home-tag is-need_hand">{HOME_TEXTS.tagHelp}</span>}
                {isCurrent && item.state !== "stuck" && (
                  <span className="home-tag is-now">
                    {HOME_TEXTS.now}
                    {focusLeft !== null && ` · ${HOME_TEXTS.focusLeft(focusLeft)}`}
                  </span>
                )}
                {editing && !done && !isCurrent && (
                  <Button size="sm" variant="quiet" onClick={() => void store.makeNow(item.id)}>
                    {HOME_TEXTS.makeNow}
                  </Button>
                )}
                {editing && (
                  <button
                    type="button"
                    className="home-today-remove ui-focus-ring"
                    aria-label={HOME_TEXTS.remove(item.text)}
                    title={HOME_TEXTS.remove(item.text)}
                    onClick={() => void store.remove(item.id)}
                  >
                    ✕
                  </button>
                )}
              </li>
            );
          })}
        </ul>
      )}
      {editing &&
        (counts.canAdd ? (
          <form className="home-today-add" onSubmit={add}>
            <input
              ref={addRef}
              type="text"
              className="home-today-field"
              aria-label={HOME_TEXTS.addLabel}
              placeholder={HOME_TEXTS.addPlaceholder}
              maxLength={ITEM_TEXT_MAX}
              value={draft}
              onChange={(event) => setDraft(clampItemText(event.target.value))}
            />
            <Button type="submit" size="sm" variant="secondary" disabled={draft.trim() === ""}>
              {HOME_TEXTS.add}
            </Button>
          </form>
        ) : (
          <p className="home-today-full">{HOME_TEXTS.fiveOpen}</p>
        ))}
    </div>
  );
}
