// "I'll be here": the dialog in which the user posts a time in one of their
// rooms, once or repeating, with the room's usual hours on the day chips
// and its best times to pick from.

import { useId, useRef, useState, type FormEvent } from "react";
import { deviceTimeZone } from "../../../shared/time/timeZone";
import { Button } from "../../../ui/Button";
import { RadioGroup } from "../../../ui/Choice";
import { DateField } from "../../../ui/DateField";
import { Dialog, DialogPreview } from "../../../ui/Dialog";
import { Select, TextField } from "../../../ui/Field";
import { Chip } from "../../../ui/Pill";
import { InlineError } from "../../../ui/States";
import { cx } from "../../../ui/classNames";
import type { RepeatKind, SuggestedSlot, UsualTimeCell } from "../../backend/plansRecords";
import { useServices } from "../../root/services";
import { useDataLoader } from "../dataLoader";
import {
  composerView,
  edit,
  openComposer,
  postedSummary,
  postFailureText,
  postRequest,
  type ComposerEdit,
  type ComposerPrefill,
  type ComposerRoom,
  type ComposerState,
  type ComposerView,
} from "./composerState";
import { COMPOSER_TEXTS as T } from "./composerTexts";
import { datePickerBounds, TITLE_LIMIT, titleLength, WEEK_DAYS } from "./planTimes";
import "./PlanComposer.css";

export interface PlanComposerProps {
  prefill: ComposerPrefill;
  rooms: readonly ComposerRoom[];
  activeRoomId: string | null;
  onClose: () => void;
  /** Told the post-time summary once the time is posted. */
  onPosted: (summary: string) => void;
  zone?: string;
}

interface Hints {
  usual: UsualTimeCell[];
  slots: SuggestedSlot[];
}

const NO_HINTS: Hints = { usual: [], slots: [] };
const SUGGESTIONS_SHOWN = 3;
const REPEATS: { value: RepeatKind; label: string }[] = [
  { value: "once", label: T.once },
  { value: "weekdays", label: T.weekdays },
  { value: "custom", label: T.custom },
];

export function PlanComposer({ prefill, rooms, activeRoomId, onClose, onPosted, zone }: PlanComposerProps) {
  const { backend } = useServices();
  const [state, setState] = useState(() =>
    openComposer(prefill, { now: Date.now(), zone: zone ?? deviceTimeZone(), rooms, activeRoomId }),
  );
  const posting = useRef(false);
  // The room's usual hours and best times help; without them the composer still works.
  const hints = useDataLoader(async (): Promise<Hints> => {
    const roomId = state.roomId;
    if (!roomId) return NO_HINTS;
    const [usual, slots] = await Promise.all([
      backend.getUsualTimes({ scope: "room", roomId }).catch(() => []),
      backend.suggestPlanSlots(roomId).catch(() => []),
    ]);
    return { usual, slots: slots.slice(0, SUGGESTIONS_SHOWN) };
  }, [state.roomId]);
  const view = composerView(state, rooms, hints.data?.usual ?? [], hints.data?.slots ?? []);
  const change = (e: ComposerEdit) => setState((s) => edit(s, e));

  const submit = async (event?: FormEvent) => {
    event?.preventDefault();
    if (posting.current) return;
    const outcome = postRequest(state);
    if ("error" in outcome) {
      setState((s) => ({ ...s, error: outcome.error }));
      return;
    }
    posting.current = true;
    setState((s) => ({ ...s, saveError: null, busy: true }));
    try {
      await backend.postPlan(outcome.request);
      onPosted(postedSummary(state, view.roomName));
    } catch (failure) {
      posting.current = false;
      setState((s) => ({ ...s, busy: false, saveError: postFailureText(failure) }));
    }
  };

  return (
    <PlanComposerForm state={state} view={view} rooms={rooms} onEdit={change} onSubmit={submit} onClose={onClose} />
  );
}

export interface PlanComposerFormProps {
  state: ComposerState;
  view: ComposerView;
  rooms: readonly ComposerRoom[];
  onEdit: (change: ComposerEdit) => void;
  onSubmit: (event?: FormEvent) => void;
  onClose: () => void;
  /** Drawn in place, for the gallery. */
  preview?: boolean;
}

/** The composer as drawn from its state. */
export function PlanComposerForm({
  state,
  view,
  rooms,
  onEdit: change,
  onSubmit: submit,
  onClose,
  preview = false,
}: PlanComposerFormProps) {
  const formId = useId();
  const bounds = datePickerBounds(state.today);
  const problem = state.error ?? state.saveError;
  const frame = {
    size: "lg" as const,
    title: T.title,
    closeLabel: T.close,
    onDismiss: onClose,
    actions: (
      <>
        <Button variant="secondary" onClick={onClose}>
          {T.cancel}
        </Button>
        <Button variant="primary" type="submit" form={formId} busy={state.busy} disabled={!view.canPost}>
          {state.busy ? T.posting : T.post}
        </Button>
      </>
    ),
  };
  const form = (
    <form id={formId} className="plan-composer" onSubmit={submit} noValidate>
      <Select
        label={T.room}
        value={state.roomId ?? ""}
        options={rooms.map((r) => ({ value: r.id, label: r.name }))}
        onChange={(roomId) => change({ type: "room", roomId })}
      />
      <fieldset className="plan-composer-group">
        <legend className="plan-composer-legend">{T.day}</legend>
        <div className="plan-composer-days">
          {(["today", "tomorrow"] as const).map((day) => (
            <Chip
              key={day}
              className="plan-day-chip"
              selected={state.day === day}
              onClick={() => change({ type: "day", day })}
            >
              <span>{day === "today" ? T.today : T.tomorrow}</span>
              <BusyBars levels={view.bars[day]} label={T.busyBars(day)} />
            </Chip>
          ))}
          <Chip selected={state.day === "pick"} onClick={() => change({ type: "day", day: "pick" })}>
            {T.pickADay}
          </Chip>
        </div>
        {state.day === "pick" && (
          <DateField
            label={T.day}
            value={state.picked}
            min={bounds.min}
            max={bounds.max}
            onChange={(date) => change({ type: "pick", date })}
          />
        )}
      </fieldset>
      <div className="plan-composer-times">
        <Select
          label={T.from}
          value={String(state.start)}
          options={view.startOptions.map((o) => ({ value: String(o.value), label: o.label }))}
          onChange={(value) => change({ type: "start", start: Number(value) })}
        />
        <Select
          label={T.to}
          value={String(state.end)}
          options={view.endOptions.map((o) => ({ value: String(o.value), label: o.label }))}
          onChange={(value) => change({ type: "end", end: Number(value) })}
        />
      </div>
      <RadioGroup
        label={T.repeat}
        options={REPEATS}
        value={state.repeat}
        onChange={(repeat) => change({ type: "repeat", repeat })}
      />
      {state.repeat === "custom" && (
        <div role="group" aria-label={T.days} className="plan-composer-weekdays">
          {WEEK_DAYS.map((name, index) => (
            <button
              key={name}
              type="button"
              className="plan-weekday ui-focus-ring"
              aria-label={name}
              aria-pressed={state.days[index]}
              onClick={() => change({ type: "toggle_day", index })}
            >
              {name[0]}
            </button>
          ))}
        </div>
      )}
      <TextField
        label={T.workOn}
        placeholder={T.workOnPlaceholder}
        value={state.title}
        limit={TITLE_LIMIT}
        count={titleLength(state.title)}
        autoFocus
        onChange={(event) => change({ type: "title", title: event.target.value })}
      />
      {view.chips.length > 0 && (
        <div role="group" className="plan-composer-best" aria-label={view.bestTitle}>
          <h3 className="plan-composer-legend">{view.bestTitle}</h3>
          <div className="plan-composer-chips">
            {view.chips.map((chip) => (
              <Chip key={chip.slot.startsAt} onClick={() => change({ type: "suggestion", slot: chip.slot })}>
                {chip.label}
              </Chip>
            ))}
          </div>
        </div>
      )}
      <p className="plan-composer-hint">{view.hint}</p>
      {problem && <InlineError>{problem}</InlineError>}
    </form>
  );
  return preview ? (
    <DialogPreview {...frame}>{form}</DialogPreview>
  ) : (
    <Dialog open {...frame}>
      {form}
    </Dialog>
  );
}

/** 24 hourly bars of how busy a weekday usually is; nothing when nobody usually sits then. */
function BusyBars({ levels, label }: { levels: number[] | null; label: string }) {
  if (!levels) return null;
  return (
    <span className="plan-bars" role="img" aria-label={label}>
      {levels.map((level, hour) => (
        <span key={hour} className={cx("plan-bar", `plan-bar--${level}`)} />
      ))}
    </span>
  );
}
