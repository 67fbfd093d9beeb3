// "Up next": the house sessions of the coming days with a reminder each.
// A reminder flips at once and flips back if the call fails.

import { useEffect, useState } from "react";
import { useTick } from "../../../shared/sharedClock";
import { deviceTimeZone } from "../../../shared/time/timeZone";
import { cx } from "../../../ui/classNames";
import { VisuallyHidden } from "../../../ui/Layout";
import type { DirectoryRoom } from "../../backend/peopleRecords";
import type { HouseSession } from "../../backend/plansRecords";
import { useServices } from "../../root/services";
import { UP_NEXT_TEXTS as T, upNextLine } from "./upNextView";

const CLOCK_MS = 30_000;
const keyOf = (s: HouseSession) => `${s.sessionId}|${s.forDate}`;

export function UpNext({ rooms, searching }: { rooms: readonly DirectoryRoom[]; searching: boolean }) {
  const { backend } = useServices();
  const [sessions, setSessions] = useState<HouseSession[] | "loading" | "failed">("loading");
  const [busy, setBusy] = useState<ReadonlySet<string>>(new Set());
  const [errors, setErrors] = useState<Record<string, string>>({});
  useTick(CLOCK_MS);
  const now = Date.now();

  useEffect(() => {
    let live = true;
    backend.listUpcomingSessions().then(
      (list) => live && setSessions(list),
      () => live && setSessions("failed"),
    );
    return () => {
      live = false;
    };
  }, [backend]);

  if (searching || sessions === "loading") return null;
  if (sessions === "failed") return <p className="explore-note">{T.failed}</p>;
  if (sessions.length === 0) return null;

  const setRsvp = (key: string, on: boolean) =>
    setSessions((list) =>
      Array.isArray(list) ? list.map((s) => (keyOf(s) === key ? { ...s, rsvped: on } : s)) : list,
    );

  const toggle = async (session: HouseSession) => {
    const key = keyOf(session);
    if (busy.has(key) || !session.forDate) return;
    const on = !session.rsvped;
    setBusy((b) => new Set(b).add(key));
    setErrors(({ [key]: _gone, ...rest }) => rest);
    setRsvp(key, on);
    try {
      if (on) await backend.rsvpSession(session.sessionId, session.forDate);
      else await backend.unrsvpSession(session.sessionId, session.forDate);
    } catch (failure) {
      setRsvp(key, !on);
      setErrors((e) => ({ ...e, [key]: failure instanceof Error && failure.message ? failure.message : T.failedCall }));
    } finally {
      setBusy((b) => {
        const next = new Set(b);
        next.delete(key);
        return next;
      });
    }
  };

  const zone = deviceTimeZone();
  return (
    <section className="explore-up-next" role="group" aria-label={T.title}>
      <h2 className="explore-heading">{T.title}</h2>
      <ul className="explore-up-next-list">
        {sessions.map((session) => {
          const key = keyOf(session);
          const title = session.title ?? "";
          const place = rooms.find((r) => r.id === session.roomId)?.name ?? session.houseTopic ?? "";
          return (
            <li key={key} className="explore-up-next-row">
              <div className="explore-up-next-text">
                <p className="explore-up-next-title">{title}</p>
                <p className="explore-up-next-line">{upNextLine(session, place, now, zone)}</p>
                {errors[key] && (
                  <p className="explore-error" role="alert">
                    {errors[key]}
                  </p>
                )}
              </div>
              <button
                type="button"
                className={cx("explore-remind ui-focus-ring", session.rsvped && "is-on")}
                aria-pressed={session.rsvped}
                aria-describedby={`${key}-remind`}
                disabled={busy.has(key)}
                onClick={() => void toggle(session)}
              >
                {session.rsvped ? T.reminderOn : T.remind}
              </button>
              <VisuallyHidden>
                <span id={`${key}-remind`}>{session.rsvped ? T.removeLabel(title) : T.remindLabel(title)}</span>
              </VisuallyHidden>
            </li>
          );
        })}
      </ul>
    </section>
  );
}
