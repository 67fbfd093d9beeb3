// The focus controls: while the user's session runs, a live bar with the
// time left, "End early" and "+5 min"; seated without one, a "Focus" button
// with its "Focus for" menu. Joining someone's session says so for 4 s.

import { useEffect, useRef, useState } from "react";
import { FOCUS_LENGTHS, activeSession } from "../../../../shared/focus";
import type { ViewSnapshot } from "../../../../shared/snapshot";
import { useSend, useSnapshotSlice } from "../../../../shared/snapshotSlice";
import { Button } from "../../../../ui/Button";
import { Menu } from "../../../../ui/Popover";
import { CONTROLS_TEXTS } from "./controlsTexts";
import {
  JOIN_TOAST_MS,
  focusBarView,
  focusControl,
  joinToastText,
  joinedFrom,
  lastLengthOf,
  lastLengthSlot,
} from "./focusRules";

function focusSlice(s: ViewSnapshot) {
  return {
    featureOn: s.features?.focus ?? false,
    seated: s.mySeat === "seated",
    mine: s.myFocus ?? null,
    focusing: s.focusing ?? {},
    buddies: s.buddies,
    meId: s.me?.userId ?? null,
    busy: s.busy,
  };
}

const TICK_MS = 1000;

function useNow(running: boolean): number {
  const [now, setNow] = useState(Date.now);
  useEffect(() => {
    if (!running) return;
    setNow(Date.now());
    const timer = setInterval(() => setNow(Date.now()), TICK_MS);
    return () => clearInterval(timer);
  }, [running]);
  return now;
}

export function FocusControls({ toast }: { toast: (text: string, ms: number) => void }) {
  const s = useSnapshotSlice(focusSlice);
  const send = useSend();
  const now = useNow(s.mine !== null);
  const control = focusControl(s.featureOn, s.seated, s.mine, now);

  // A session that starts while the page is open and shares someone's end was joined from theirs.
  const lastStart = useRef(s.mine?.started ?? null);
  useEffect(() => {
    const started = s.mine?.started ?? null;
    if (started === lastStart.current) return;
    lastStart.current = started;
    if (!s.mine || !s.featureOn || !activeSession(s.mine, Date.now())) return;
    const host = joinedFrom(s.mine, s.focusing, s.meId);
    if (host === null) return;
    const name = s.buddies.find((b) => b.userId === host)?.name ?? null;
    toast(joinToastText(name, s.mine, Date.now()), JOIN_TOAST_MS);
  }, [s, toast]);

  if (control === "hidden") return null;
  if (control === "start") return <FocusStart onStart={(length) => send({ type: "start_focus", length })} />;
  const bar = focusBarView(s.mine!, s.focusing, s.buddies, s.meId, now);
  return (
    <div className="room-focus-bar" role="group" aria-label={bar.label}>
      <span className="room-focus-name">{bar.name}</span>
      <span className="room-focus-track" aria-hidden="true">
        <span className="room-focus-fill" style={{ width: `${Math.round(bar.share * 1000) / 10}%` }} />
      </span>
      <span className="room-focus-left">{bar.timeText}</span>
      {bar.timed && (
        <Button size="sm" variant="quiet" disabled={s.busy} onClick={() => send({ type: "extend_focus" })}>
          {CONTROLS_TEXTS.plusFive}
        </Button>
      )}
      <Button size="sm" disabled={s.busy} onClick={() => send({ type: "end_focus" })}>
        {CONTROLS_TEXTS.endEarly}
      </Button>
    </div>
  );
}

function FocusStart({ onStart }: { onStart: (length: number) => void }) {
  const [slot] = useState(() => lastLengthSlot());
  const [last, setLast] = useState(() => lastLengthOf(slot.get()));
  return (
    <Menu
      trigger={<Button size="sm">{CONTROLS_TEXTS.focus}</Button>}
      entries={[
        { kind: "heading", label: CONTROLS_TEXTS.focusFor },
        ...FOCUS_LENGTHS.map((length) => ({
          label: CONTROLS_TEXTS.lengthLabel(length),
          checked: length === last,
          onSelect: () => {
            slot.set(String(length));
            setLast(length);
            onStart(length);
          },
        })),
      ]}
    />
  );
}
