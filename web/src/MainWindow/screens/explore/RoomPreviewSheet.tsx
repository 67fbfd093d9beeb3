// A listed room's preview: its picture and seats, what it is for, who is
// inside, and the one action the page offers for it. It cannot be closed
// while that action runs.

import { useEffect, useState } from "react";
import { builtInHead } from "../../../shared/looks/builtInArt";
import { roomThumb } from "../../../shared/roomPictures";
import type { Pose } from "../../../shared/snapshot";
import {
  checkText,
  cleanStatusText,
  POSE_INFO,
  POSES,
  STATUS_PLACEHOLDER,
} from "../../../shared/statusBar/statusRules";
import { deviceTimeZone } from "../../../shared/time/timeZone";
import { Avatar } from "../../../ui/Avatar";
import { Button } from "../../../ui/Button";
import { Dialog } from "../../../ui/Dialog";
import { TextArea } from "../../../ui/Field";
import { StatusPill } from "../../../ui/Pill";
import { SegmentedControl } from "../../../ui/SegmentedControl";
import { LinkButton } from "../../../ui/Link";
import type { DirectoryRoom, InsideRoom } from "../../backend/peopleRecords";
import { useServices } from "../../root/services";
import { RoomInfoView } from "../roomInfo/RoomInfoView";
import { EXPLORE_TEXTS, SHEET_TEXTS as T } from "./exploreTexts";
import { infoOfRoom, isRequested, sheetLine, type RoomAction, type LocalMarks } from "./exploreView";

export interface SitStatus {
  text: string;
  pose: Pose;
}

type Inside = { state: "loading" | "failed" } | { state: "ready"; people: InsideRoom[] };

type SheetProps = {
  room: DirectoryRoom;
  action: RoomAction;
  marks: LocalMarks;
  busy: boolean;
  error: string | null;
  now: number;
  onAction: (input: { note: string; status: SitStatus }) => void;
  onCancelRequest: () => void;
  onClose: () => void;
};

export function RoomPreviewSheet(props: SheetProps) {
  const close = () => {
    if (!props.busy) props.onClose();
  };
  return (
    <Dialog
      open
      title={props.room.name}
      description={sheetLine(props.room)}
      closeLabel={T.close}
      onDismiss={close}
      size="md"
      className="explore-sheet"
    >
      <RoomPreviewContent {...props} />
    </Dialog>
  );
}

/** The sheet's inside, without its dialog (the gallery draws it in place). */
export function RoomPreviewContent({ room, action, marks, busy, error, now, onAction, onCancelRequest }: SheetProps) {
  const { backend } = useServices();
  const [note, setNote] = useState("");
  const [status, setStatus] = useState<SitStatus>({ text: "", pose: "working" });
  const [inside, setInside] = useState<Inside>({ state: "loading" });
  const [report, setReport] = useState<"closed" | "asking" | "sending" | "sent" | "failed">("closed");

  useEffect(() => {
    let live = true;
    backend.getRoomWhoInside(room.id).then(
      (people) => live && setInside({ state: "ready", people }),
      () => live && setInside({ state: "failed" }),
    );
    return () => {
      live = false;
    };
  }, [backend, room.id]);

  const requested = isRequested(room, marks);
  const sitting = action.kind === "sit";
  const statusOk = checkText(status.pose, status.text) === null;
  const sendReport = () => {
    setReport("sending");
    backend.reportRoom(room.id).then(
      () => setReport("sent"),
      () => setReport("failed"),
    );
  };

  const known = room.people.map((p) => ({
    userId: p.userId,
    name: p.name,
    avatar: p.avatarId,
    profession: p.profession,
    workedTogether: 0,
  }));
  const people = inside.state === "ready" ? inside.people : known;
  const thumb = roomThumb(room.theme);

  return (
    <div className="explore-sheet-content">
      {thumb && <img className="explore-sheet-picture" src={thumb} alt="" draggable={false} />}
      <RoomInfoView info={infoOfRoom(room)} now={now} zone={deviceTimeZone()} />

      {action.kind === "ask" && (
        <div className="explore-sheet-block">
          <p className="explore-sheet-line">{T.askLine}</p>
          <TextArea
            label={T.note}
            value={note}
            limit={120}
            placeholder={T.notePlaceholder}
            disabled={busy}
            onChange={(event) => setNote([...event.target.value].slice(0, 120).join(""))}
          />
        </div>
      )}

      <section className="explore-sheet-block" role="group" aria-label={T.inside}>
        <h3 className="explore-sheet-heading">{T.inside}</h3>
        {people.length > 0 ? (
          <ul className="explore-sheet-people">
            {people.map((person) => (
              <li key={person.userId} className="explore-sheet-person">
                <Avatar name={person.name} src={builtInHead(person.avatar)} size="sm" decorative />
                <span className="explore-sheet-person-name">{person.name}</span>
                {person.profession && <span className="explore-sheet-person-line">{person.profession}</span>}
                {person.workedTogether > 0 && (
                  <StatusPill tone="accent" size="sm">
                    {T.workedTogether}
                  </StatusPill>
                )}
              </li>
            ))}
          </ul>
        ) : (
          <p className="explore-sheet-line">
            {inside.state === "loading" ? T.insideLoading : inside.state === "failed" ? T.insideFailed : T.insideEmpty}
          </p>
        )}
      </section>

      {sitting && (
        <form
          className="explore-sheet-block"
          onSubmit={(event) => {
            event.preventDefault();
            if (statusOk && !busy) onAction({ note, status });
          }}
        >
          <TextArea
            label={STATUS_PLACEHOLDER}
            hideLabel
            rows={2}
            value={status.text}
            placeholder={STATUS_PLACEHOLDER}
            disabled={busy}
            onChange={(event) => setStatus({ ...status, text: cleanStatusText(event.target.value) })}
          />
          <SegmentedControl<Pose>
            size="sm"
            disabled={busy}
            label="Status"
            value={status.pose}
            onChange={(pose) => setStatus({ ...status, pose })}
            options={POSES.map((pose) => ({ value: pose, label: POSE_INFO[pose].label }))}
          />
        </form>
      )}

      {error && (
        <p className="explore-error" role="alert">
          {error}
        </p>
      )}
      <div className="explore-sheet-actions">
        {requested && action.disabled && <p className="explore-sheet-line">{T.waiting}</p>}
        {requested ? (
          <Button busy={busy} onClick={onCancelRequest}>
            {T.cancelRequest}
          </Button>
        ) : (
          <Button
            variant="primary"
            busy={busy}
            disabled={busy || action.disabled || (sitting && !statusOk)}
            title={sitting && !statusOk ? EXPLORE_TEXTS.statusFirstTitle : undefined}
            onClick={() => onAction({ note, status })}
          >
            {action.label}
          </Button>
        )}
      </div>

      {room.houseTopic === null && (
        <div className="explore-sheet-report">
          {report === "closed" && <LinkButton onClick={() => setReport("asking")}>{T.report}</LinkButton>}
          {(report === "asking" || report === "sending" || report === "failed") && (
            <div className="explore-sheet-confirm" role="group" aria-label={T.reportGroup}>
              <p className="explore-sheet-heading">{T.reportQuestion}</p>
              <p className="explore-sheet-line">{T.reportLine}</p>
              {report === "failed" && (
                <p className="explore-error" role="alert">
                  {T.reportFailed}
                </p>
              )}
              <div className="explore-sheet-actions">
                <Button size="sm" variant="quiet" disabled={report === "sending"} onClick={() => setReport("closed")}>
                  {T.cancel}
                </Button>
                <Button size="sm" variant="danger" disabled={report === "sending"} onClick={sendReport}>
                  {report === "sending" ? T.sending : T.reportConfirm}
                </Button>
              </div>
            </div>
          )}
          {report === "sent" && (
            <p className="explore-sheet-line" role="status">
              {T.thanks}
            </p>
          )}
        </div>
      )}
    </div>
  );
}
