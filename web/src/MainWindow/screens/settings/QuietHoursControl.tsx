// Quiet hours: a switch and the range button, which opens a small "Quiet
// hours" dialog with the 48 half-hours as "From" and "To" lists. The dialog
// opens above the button when below it would run into the window's bottom.

import { useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";
import { useDismiss } from "../../../shared/dismissStack";
import { HALF_HOURS, opensUpward, rangeLabel, timeLabel, type QuietHours } from "../../../shared/notify/quietHours";
import { Button } from "../../../ui/Button";
import { Switch } from "../../../ui/Choice";
import { Select } from "../../../ui/Field";
import { NOTIFY_TEXTS as T } from "./settingsTexts";

const CHOICES = HALF_HOURS.map((time) => ({ value: time, label: timeLabel(time) }));

export interface QuietHoursControlProps {
  value: QuietHours;
  disabled: boolean;
  onChange: (next: QuietHours) => void;
}

export function QuietHoursControl({ value, disabled, onChange }: QuietHoursControlProps) {
  const [open, setOpen] = useState(false);
  const [upward, setUpward] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  const box = useRef<HTMLDivElement>(null);
  useDismiss(open, () => setOpen(false), { within: [box, button] });

  // Measured below first; flipped before the page paints when it would come too near the bottom.
  useLayoutEffect(() => {
    if (!open || !box.current) return;
    setUpward(opensUpward(box.current.getBoundingClientRect().bottom, window.innerHeight));
  }, [open]);

  const closeOnEnter = (event: KeyboardEvent) => {
    if (event.key !== "Enter" || (event.target as Element).tagName === "SELECT") return;
    event.preventDefault();
    setOpen(false);
  };

  return (
    <div className="settings-quiet">
      <Switch
        label={T.quietHours}
        checked={value.on}
        disabled={disabled}
        onChange={(event) => onChange({ ...value, on: event.target.checked })}
      />
      <div className="settings-quiet-anchor">
        <Button
          ref={button}
          size="sm"
          variant="secondary"
          disabled={disabled}
          aria-haspopup="dialog"
          aria-expanded={open}
          onClick={() => {
            setUpward(false);
            setOpen(!open);
          }}
        >
          {rangeLabel(value.start, value.end)}
        </Button>
        {open && (
          <div
            ref={box}
            role="dialog"
            aria-label={T.quietHours}
            className={`settings-quiet-dialog${upward ? " settings-quiet-dialog--up" : ""}`}
            onKeyDown={closeOnEnter}
          >
            <p className="settings-quiet-title">{T.quietHours}</p>
            <div className="settings-quiet-lists">
              <Select
                label={T.from}
                options={CHOICES}
                value={value.start}
                onChange={(start) => onChange({ ...value, start })}
              />
              <Select
                label={T.to}
                options={CHOICES}
                value={value.end}
                onChange={(end) => onChange({ ...value, end })}
              />
            </div>
            <div className="settings-quiet-actions">
              <Button size="sm" variant="primary" onClick={() => setOpen(false)}>
                {T.done}
              </Button>
            </div>
          </div>
        )}
      </div>
    </div>
  );
}
