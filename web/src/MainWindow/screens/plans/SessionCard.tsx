// One occurrence of a plan: when it is in the viewer's zone (and the
// poster's), who is joining, and joining or leaving it; its poster cancels
// it (this time or every time) or moves it to another room, day or hour.
// Escape closes the innermost step first: the move form, the cancel
// question, then the card.

import { useEffect, useRef, useState } from "react";
import { useTick } from "../../../shared/sharedClock";
import { addDays, localParts } from "../../../shared/time/timeZone";
import { Button } from "../../../ui/Button";
import { DateField, TimeField } from "../../../ui/DateField";
import { Dialog, DialogPreview } from "../../../ui/Dialog";
import { Select } from "../../../ui/Field";
import { InlineError } from "../../../ui/States";
import type { Plan } from "../../backend/plansRecords";
import { useServices } from "../../root/services";
import { announcePlansChanged, showPlansToast } from "./planEvents";
import { BOOKING_DAYS } from "./planTimes";
import { SESSION_CARD_TEXTS as T } from "./sessionCardTexts";
import {
  cancelQuestion,
  canReschedule,
  cardMode,
  joinersView,
  rescheduleNote,
  rescheduleRooms,
  rescheduleStart,
  timeLines,
  type RescheduleFields,
} from "./sessionCardView";
import "./SessionCard.css";

export interface SessionCardProps {
  plan: Plan;
  /** The user's rooms, for moving the plan. */
  rooms: readonly { id: string; name: string }[];
  viewerZone: string;
  onClose: () => void;
  /** The plan changed: the caller loads its plans again. */
  onChanged: () => void;
  /** Drawn in place, for the gallery. */
  preview?: boolean;
}

const MINUTE_MS = 60_000;

export function SessionCard({ plan, rooms, viewerZone, onClose, onChanged, preview = false }: SessionCardProps) {
  const { backend } = useServices();
  const now = useTick(MINUTE_MS);
  const [joined, setJoined] = useState(plan.iJoined);
  const [busy, setBusy] = useState(false);
  const inFlight = useRef(false);
  const [confirming, setConfirming] = useState(false);
  const [moving, setMoving] = useState<RescheduleFields | null>(null);
  const [saving, setSaving] = useState(false);
  const [moveError, setMoveError] = useState<string | null>(null);

  // Fresh data shows, except while a join or leave is on its way.
  useEffect(() => {
    if (!inFlight.current) setJoined(plan.iJoined);
  }, [plan.iJoined]);

  const mode = cardMode(plan, joined);
  const lines = timeLines(plan, viewerZone, now);
  const people = joinersView(plan);
  const start = rescheduleStart(plan, viewerZone);

  const changed = () => {
    announcePlansChanged();
    onChanged();
  };

  const toggleJoin = async () => {
    if (inFlight.current) return;
    inFlight.current = true;
    setBusy(true);
    const joining = !joined;
    setJoined(joining);
    try {
      const forDate = plan.forDate ?? "";
      await (joining ? backend.rsvpSession(plan.planId, forDate) : backend.unrsvpSession(plan.planId, forDate));
      changed();
    } catch {
      setJoined(!joining);
      showPlansToast(joining ? T.joinFailed : T.leaveFailed);
    } finally {
      inFlight.current = false;
      setBusy(false);
    }
  };

  const cancel = async (forDate: string | null) => {
    if (inFlight.current) return;
    inFlight.current = true;
    try {
      await backend.cancelPlan(plan.planId, forDate);
      showPlansToast(T.cancelled);
      changed();
      onClose();
    } catch {
      setConfirming(false);
      showPlansToast(T.cancelFailed);
    } finally {
      inFlight.current = false;
    }
  };

  const save = async () => {
    if (!moving || saving) return;
    setSaving(true);
    setMoveError(null);
    try {
      await backend.reschedulePlan({
        plan,
        roomId: moving.roomId,
        localDate: moving.date,
        startTime: moving.time,
        tz: viewerZone,
      });
      showPlansToast(T.rescheduled);
      changed();
      onClose();
    } catch (failure) {
      setSaving(false);
      setMoveError(failure instanceof Error && failure.message.trim() ? failure.message : T.rescheduleFailed);
    }
  };

  const dismiss = () => {
    if (moving) {
      if (!saving) setMoving(null);
    } else if (confirming) setConfirming(false);
    else onClose();
  };

  const moved =
    moving !== null && (moving.roomId !== start.roomId || moving.date !== start.date || moving.time !== start.time);
  const today = localParts(now, viewerZone).dayKey;

  const frame = {
    title: moving ? T.rescheduleTitle : plan.title || T.untitled,
    closeLabel: T.close,
    onClose,
    onDismiss: dismiss,
    actions: moving ? (
      <>
        <Button variant="secondary" disabled={saving} onClick={() => setMoving(null)}>
          {T.back}
        </Button>
        <Button variant="primary" busy={saving} disabled={!moved} onClick={save}>
          {saving ? T.saving : T.save}
        </Button>
      </>
    ) : (
      <CardActions
        mode={mode}
        busy={busy}
        mayMove={canReschedule(plan, now)}
        onToggle={toggleJoin}
        onMove={() => {
          setMoveError(null);
          setMoving(start);
        }}
        onCancel={() => setConfirming(true)}
      />
    ),
  };
  const body = moving ? (
    <div className="session-card session-card--move">
      <p className="session-card-note">{rescheduleNote(viewerZone)}</p>
      <Select
        label={T.room}
        autoFocus
        value={moving.roomId}
        options={rescheduleRooms(plan, rooms).map((r) => ({ value: r.id, label: r.name }))}
        onChange={(roomId) => setMoving({ ...moving, roomId })}
      />
      <DateField
        label={T.date}
        value={moving.date}
        min={today}
        max={addDays(today, BOOKING_DAYS)}
        onChange={(date) => setMoving({ ...moving, date })}
      />
      <TimeField label={T.startTime} value={moving.time} onChange={(time) => setMoving({ ...moving, time })} />
      {moveError && <InlineError>{moveError}</InlineError>}
    </div>
  ) : (
    <div className="session-card">
      <p className="session-card-time">{lines.yours}</p>
      {lines.theirs && <p className="session-card-time session-card-time--theirs">{lines.theirs}</p>}
      {people.names.length > 0 ? (
        <ul className="session-card-joiners" aria-label={T.joining}>
          {people.names.map((name, i) => (
            <li key={i}>{name}</li>
          ))}
        </ul>
      ) : (
        <p className="session-card-note">{people.note}</p>
      )}
    </div>
  );
  return (
    <>
      {preview ? (
        <DialogPreview {...frame}>{body}</DialogPreview>
      ) : (
        <Dialog open {...frame}>
          {body}
        </Dialog>
      )}
      {confirming && (
        <CancelConfirmation
          plan={plan}
          zone={viewerZone}
          now={now}
          onKeep={() => setConfirming(false)}
          onCancel={cancel}
        />
      )}
    </>
  );
}

function CardActions({
  mode,
  busy,
  mayMove,
  onToggle,
  onMove,
  onCancel,
}: {
  mode: ReturnType<typeof cardMode>;
  busy: boolean;
  mayMove: boolean;
  onToggle: () => void;
  onMove: () => void;
  onCancel: () => void;
}) {
  if (mode === "mine") {
    return (
      <>
        {mayMove && (
          <Button variant="secondary" onClick={onMove}>
            {T.reschedule}
          </Button>
        )}
        <Button variant="danger" onClick={onCancel}>
          {T.cancel}
        </Button>
      </>
    );
  }
  if (mode === "none") return null;
  const joining = mode === "joining";
  return (
    <Button
      variant={joining ? "secondary" : "primary"}
      icon={joining ? "check" : undefined}
      aria-pressed={joining}
      aria-busy={busy || undefined}
      onClick={onToggle}
    >
      {joining ? T.joined : T.join}
    </Button>
  );
}

function CancelConfirmation({
  plan,
  zone,
  now,
  onKeep,
  onCancel,
}: {
  plan: Plan;
  zone: string;
  now: number;
  onKeep: () => void;
  onCancel: (forDate: string | null) => void;
}) {
  const { question, note, onlyDay } = cancelQuestion(plan, zone, now);
  return (
    <Dialog
      open
      role="alertdialog"
      size="sm"
      title={question}
      onDismiss={onKeep}
      actions={
        <>
          <Button variant="secondary" autoFocus onClick={onKeep}>
            {T.keepIt}
          </Button>
          {onlyDay ? (
            <>
              <Button variant="danger" onClick={() => onCancel(plan.forDate)}>
                {onlyDay}
              </Button>
              <Button variant="danger" onClick={() => onCancel(null)}>
                {T.everyTime}
              </Button>
            </>
          ) : (
            <Button variant="danger" onClick={() => onCancel(null)}>
              {T.cancelPlan}
            </Button>
          )}
        </>
      }
    >
      <p className="session-card-note">{note}</p>
    </Dialog>
  );
}
