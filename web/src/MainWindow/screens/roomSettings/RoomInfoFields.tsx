// The room-information fields of the Room tab: what the room is for, its
// intent and the usual days and hours, on the viewer's clock.

import { zoneCity } from "../../../shared/time/timeZone";
import { Select, TextField } from "../../../ui/Field";
import { cx } from "../../../ui/classNames";
import type { RoomIntent } from "../../backend/peopleRecords";
import { DAY_LETTERS } from "../roomInfo/roomInfoView";
import { cutAbout, halfHours, timeLabel, toggleDay, type InfoForm } from "./roomInfoForm";
import { DAY_LABELS, INTENT_TEXTS, ROOM_TAB_TEXTS as T } from "./roomSettingsTexts";

const INTENTS: readonly RoomIntent[] = ["focus", "creative", "chatty"];
const TIME_OPTIONS = halfHours.map((time) => ({ value: time, label: timeLabel(time) }));

export function RoomInfoFields({
  form,
  isPublic,
  zone,
  disabled,
  onChange,
}: {
  form: InfoForm;
  isPublic: boolean;
  zone: string;
  disabled: boolean;
  onChange: (next: InfoForm) => void;
}) {
  const anyDay = form.hours.days.some(Boolean);
  return (
    <div className="room-settings-info">
      <TextField
        label={T.aboutLabel}
        value={form.about}
        placeholder={T.aboutPlaceholder}
        disabled={disabled}
        hint={T.aboutCount([...form.about].length, isPublic)}
        onChange={(event) => onChange({ ...form, about: cutAbout(event.target.value) })}
      />

      <fieldset className="room-settings-group" disabled={disabled}>
        <legend className="room-settings-label">{T.intentLabel}</legend>
        <div className="room-settings-intents" role="radiogroup" aria-label={T.intentGroup}>
          {INTENTS.map((intent) => (
            <button
              key={intent}
              type="button"
              role="radio"
              aria-checked={form.intent === intent}
              className={cx("room-settings-intent ui-focus-ring", form.intent === intent && "is-on")}
              // Choosing the chosen one again clears it.
              onClick={() => onChange({ ...form, intent: form.intent === intent ? null : intent })}
            >
              {INTENT_TEXTS[intent].label}
            </button>
          ))}
        </div>
        <p className="room-settings-note">{form.intent ? INTENT_TEXTS[form.intent].line : T.intentNone}</p>
      </fieldset>

      <fieldset className="room-settings-group" disabled={disabled}>
        <legend className="room-settings-label">{T.hoursLabel}</legend>
        <div className="room-settings-days" role="group" aria-label={T.daysGroup}>
          {form.hours.days.map((on, i) => (
            <button
              key={i}
              type="button"
              aria-pressed={on}
              aria-label={DAY_LABELS[i]}
              className={cx("room-settings-day ui-focus-ring", on && "is-on")}
              onClick={() => onChange({ ...form, hours: toggleDay(form.hours, i) })}
            >
              {DAY_LETTERS[i]}
            </button>
          ))}
        </div>
        {anyDay && (
          <div className="room-settings-times">
            <Select
              label={T.from}
              value={form.hours.from ?? ""}
              options={TIME_OPTIONS}
              disabled={disabled}
              onChange={(from) => onChange({ ...form, hours: { ...form.hours, from } })}
            />
            <Select
              label={T.to}
              value={form.hours.to ?? ""}
              options={TIME_OPTIONS}
              disabled={disabled}
              onChange={(to) => onChange({ ...form, hours: { ...form.hours, to } })}
            />
          </div>
        )}
        <p className="room-settings-note">{T.zoneNote(zoneCity(zone))}</p>
      </fieldset>
    </div>
  );
}
