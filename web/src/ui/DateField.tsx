// A date field and a time field drawn like the other fields. People type a
// date ("5 Jan", "2027-01-05") or pick it on a month calendar beside the
// field; they type a time ("9:30 pm", "21:30"). The web view's own date and
// time inputs are not used: their pickers follow neither the kit nor the
// bounds given, and typing into them is unreliable.

import { useEffect, useId, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { IconButton } from "./Button";
import { cx } from "./classNames";
import {
  addDaysTo,
  clockLabelOf,
  longDateLabel,
  monthGrid,
  monthLabel,
  parseIsoDate,
  parseTypedDate,
  parseTypedTime,
  shortDateLabel,
  WEEK_HEADINGS,
} from "./dates";
import { Icon } from "./icons";
import { Popover } from "./Popover";
import "./kit.css";
import "./Field.css";
import "./DateField.css";

interface TypedFieldProps {
  label: string;
  hint?: ReactNode;
  /** Shown instead of the hint while the typed text is not a usable value. */
  invalidText: string;
  shown: string;
  parse: (text: string) => string | null;
  onCommit: (value: string) => void;
  disabled?: boolean;
  autoFocus?: boolean;
  onKeyDown?: (event: KeyboardEvent<HTMLInputElement>) => void;
  /** Beside the text box (the calendar button). */
  after?: ReactNode;
  name?: string;
}

/** A text box that shows a value's form and takes a typed one on Enter or on leaving it. */
function TypedField({
  label,
  hint,
  invalidText,
  shown,
  parse,
  onCommit,
  disabled,
  autoFocus,
  onKeyDown,
  after,
  name,
}: TypedFieldProps) {
  const id = useId();
  const [text, setText] = useState(shown);
  const [invalid, setInvalid] = useState(false);
  // A new value from outside replaces whatever was typed.
  useEffect(() => {
    setText(shown);
    setInvalid(false);
  }, [shown]);
  const commit = () => {
    if (text.trim() === shown) return;
    const value = parse(text);
    if (value === null) {
      setInvalid(true);
      return;
    }
    setInvalid(false);
    onCommit(value);
  };
  const below = invalid ? invalidText : hint;
  return (
    <div className={cx("ui-field", invalid && "ui-field--error")}>
      <label className="ui-field-label" htmlFor={`${id}-control`}>
        {label}
      </label>
      <div className="ui-typed-field">
        <input
          id={`${id}-control`}
          name={name}
          type="text"
          className="ui-field-control ui-focus-ring"
          value={text}
          disabled={disabled}
          autoFocus={autoFocus}
          autoComplete="off"
          spellCheck={false}
          aria-invalid={invalid || undefined}
          aria-describedby={below ? `${id}-below` : undefined}
          onChange={(event) => setText(event.target.value)}
          onBlur={commit}
          onKeyDown={(event) => {
            if (event.key === "Enter") {
              event.preventDefault();
              commit();
            }
            onKeyDown?.(event);
          }}
        />
        {after}
      </div>
      {below && (
        <div className="ui-field-below">
          {invalid ? (
            <span className="ui-field-error" id={`${id}-below`}>
              <Icon name="alert" size={14} />
              {below}
            </span>
          ) : (
            <span className="ui-field-hint" id={`${id}-below`}>
              {below}
            </span>
          )}
        </div>
      )}
    </div>
  );
}

export interface DateFieldProps {
  label: string;
  /** YYYY-MM-DD. */
  value: string;
  onChange: (value: string) => void;
  min: string;
  max: string;
  hint?: ReactNode;
  disabled?: boolean;
  autoFocus?: boolean;
  /** The calendar button's label. */
  pickLabel?: string;
}

export function DateField({
  label,
  value,
  onChange,
  min,
  max,
  hint,
  disabled,
  autoFocus,
  pickLabel = "Choose a date",
}: DateFieldProps) {
  const [open, setOpen] = useState(false);
  const within = (date: string | null) => (date !== null && date >= min && date <= max ? date : null);
  return (
    <TypedField
      label={label}
      hint={hint}
      invalidText={`Type a date from ${shortDateLabel(min)} to ${shortDateLabel(max)}.`}
      shown={shortDateLabel(value)}
      parse={(text) => within(parseTypedDate(text, min))}
      onCommit={onChange}
      disabled={disabled}
      autoFocus={autoFocus}
      after={
        <Popover
          label={pickLabel}
          open={open}
          onOpenChange={setOpen}
          align="end"
          trigger={
            <IconButton icon="calendar" label={pickLabel} variant="secondary" disabled={disabled} tooltip={false} />
          }
        >
          <MonthCalendar
            value={value}
            min={min}
            max={max}
            onPick={(date) => {
              onChange(date);
              setOpen(false);
            }}
          />
        </Popover>
      }
    />
  );
}

/** A month of days to press; arrow keys move a day or a week, Page keys a month. */
export function MonthCalendar({
  value,
  min,
  max,
  onPick,
}: {
  value: string;
  min: string;
  max: string;
  onPick: (date: string) => void;
}) {
  const start = parseIsoDate(value) ?? parseIsoDate(min) ?? { year: 2000, month: 1, day: 1 };
  const [shown, setShown] = useState({ year: start.year, month: start.month });
  const [focus, setFocus] = useState(value);
  const grid = useRef<HTMLDivElement>(null);
  const moved = useRef(false);
  useEffect(() => {
    if (!moved.current) return;
    moved.current = false;
    grid.current?.querySelector<HTMLButtonElement>(`[data-date="${focus}"]`)?.focus();
  }, [focus, shown]);
  const firstOf = (y: number, m: number) => `${y}-${String(m).padStart(2, "0")}-01`;
  const lastOf = (y: number, m: number) => addDaysTo(m === 12 ? firstOf(y + 1, 1) : firstOf(y, m + 1), -1);
  const step = (months: number) => {
    const index = shown.year * 12 + shown.month - 1 + months;
    return { year: Math.floor(index / 12), month: (index % 12) + 1 };
  };
  const prev = step(-1);
  const next = step(1);
  const canPrev = lastOf(prev.year, prev.month) >= min;
  const canNext = firstOf(next.year, next.month) <= max;
  const moveTo = (date: string) => {
    const clamped = date < min ? min : date > max ? max : date;
    const day = parseIsoDate(clamped)!;
    moved.current = true;
    setShown({ year: day.year, month: day.month });
    setFocus(clamped);
  };
  const onKey = (event: KeyboardEvent<HTMLButtonElement>, date: string) => {
    const by: Record<string, number> = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -7, ArrowDown: 7 };
    if (event.key in by) moveTo(addDaysTo(date, by[event.key]!));
    else if (event.key === "PageUp" || event.key === "PageDown") {
      const day = parseIsoDate(date)!;
      const to = step(event.key === "PageUp" ? -1 : 1);
      const last = Number(lastOf(to.year, to.month).slice(8));
      moveTo(`${to.year}-${String(to.month).padStart(2, "0")}-${String(Math.min(day.day, last)).padStart(2, "0")}`);
    } else return;
    event.preventDefault();
  };
  const tabStop = focus >= firstOf(shown.year, shown.month) && focus <= lastOf(shown.year, shown.month) ? focus : null;
  return (
    <div className="ui-calendar">
      <div className="ui-calendar-head">
        <IconButton
          icon="chevron-left"
          label="Previous month"
          size="sm"
          disabled={!canPrev}
          onClick={() => setShown(prev)}
          tooltip={false}
        />
        <span className="ui-calendar-title" aria-live="polite">
          {monthLabel(shown.year, shown.month)}
        </span>
        <IconButton
          icon="chevron-right"
          label="Next month"
          size="sm"
          disabled={!canNext}
          onClick={() => setShown(next)}
          tooltip={false}
        />
      </div>
      <div className="ui-calendar-grid" ref={grid} role="group" aria-label={monthLabel(shown.year, shown.month)}>
        {WEEK_HEADINGS.map((heading) => (
          <span key={heading} className="ui-calendar-weekday" aria-hidden="true">
            {heading}
          </span>
        ))}
        {monthGrid(shown.year, shown.month).map((date, index) =>
          date === null ? (
            <span key={`pad-${index}`} />
          ) : (
            <button
              key={date}
              type="button"
              data-date={date}
              className={cx("ui-calendar-day", "ui-focus-ring", date === value && "ui-calendar-day--chosen")}
              aria-label={longDateLabel(date)}
              aria-pressed={date === value}
              disabled={date < min || date > max}
              tabIndex={date === (tabStop ?? firstInRange(shown, min, max)) ? 0 : -1}
              onClick={() => onPick(date)}
              onKeyDown={(event) => onKey(event, date)}
            >
              {Number(date.slice(8))}
            </button>
          ),
        )}
      </div>
    </div>
  );
}

function firstInRange(shown: { year: number; month: number }, min: string, max: string): string | null {
  return monthGrid(shown.year, shown.month).find((d): d is string => d !== null && d >= min && d <= max) ?? null;
}

export interface TimeFieldProps {
  label: string;
  /** HH:MM. */
  value: string;
  onChange: (value: string) => void;
  hint?: ReactNode;
  disabled?: boolean;
  autoFocus?: boolean;
}

/** A clock time; the arrow keys move it by a quarter of an hour. */
export function TimeField({ label, value, onChange, hint, disabled, autoFocus }: TimeFieldProps) {
  const shift = (by: number) => {
    const [h, m] = value.split(":").map(Number) as [number, number];
    const minute = (((h * 60 + m + by) % 1440) + 1440) % 1440;
    onChange(`${String(Math.floor(minute / 60)).padStart(2, "0")}:${String(minute % 60).padStart(2, "0")}`);
  };
  return (
    <TypedField
      label={label}
      hint={hint}
      invalidText="Type a time like 9:30 AM."
      shown={clockLabelOf(value)}
      parse={parseTypedTime}
      onCommit={onChange}
      disabled={disabled}
      autoFocus={autoFocus}
      onKeyDown={(event) => {
        if (event.key !== "ArrowUp" && event.key !== "ArrowDown") return;
        event.preventDefault();
        shift(event.key === "ArrowUp" ? 15 : -15);
      }}
    />
  );
}
