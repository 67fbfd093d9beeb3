// The sit-down pill and card for a user without a desk. The card is the
// list dialog in its sit mode over the stage; the pill keeps to a bottom
// corner of the stage that hides nobody who needs to be seen. Sitting down
// sets the user's status from their list once the seat is really taken.

import { useEffect, useLayoutEffect, useRef, useState, type RefObject } from "react";
import { raisePageEvent, usePageEvent } from "../../../../shared/pageEvents";
import type { ViewSnapshot } from "../../../../shared/snapshot";
import { useSend, useSnapshotSlice } from "../../../../shared/snapshotSlice";
import type { StuckThread } from "../../../../shared/threads/threadsApi";
import { ListDialog } from "../../../../shared/todayEditor/ListDialog";
import { statusFromList } from "../../../../shared/todayEditor/editorRules";
import { LinkButton } from "../../../../ui/Link";
import { Button } from "../../../../ui/Button";
import { useServices } from "../../../root/services";
import { CONTROLS_TEXTS } from "./controlsTexts";
import {
  SitDownFlow,
  pillCorner,
  sitForm,
  startsDismissed,
  stuckBannerPerson,
  type Box,
  type Corner,
} from "./sitRules";

function sitSlice(s: ViewSnapshot) {
  return {
    room: s.room,
    mySeat: s.mySeat,
    deskTaken: s.deskTaken,
    buddies: s.buddies,
    meId: s.me?.userId ?? null,
    error: s.error,
    busy: s.busy,
    needsCheckIn: s.needsCheckIn,
  };
}

const MARKED_POSES = '.scene-person[data-pose="need_hand"], .scene-person[data-pose="celebrating"]';

function relative(rect: DOMRect, origin: DOMRect): Box {
  return { x: rect.left - origin.left, y: rect.top - origin.top, width: rect.width, height: rect.height };
}

/** Reads the stage as drawn: its size, the user's would-be desk and the marked people's boxes. */
function measureCorner(frame: HTMLElement | null): Corner {
  const stage = frame?.querySelector<HTMLElement>(".room-scene-stage");
  if (!stage) return "left";
  const origin = stage.getBoundingClientRect();
  const deskEl = stage.querySelector<HTMLElement>('[data-testid="your-desk"]');
  const marks: Box[] = [];
  for (const person of stage.querySelectorAll<HTMLElement>(MARKED_POSES)) {
    const group = person.closest<HTMLElement>("[data-desk]") ?? person;
    for (const part of group.children) marks.push(relative(part.getBoundingClientRect(), origin));
  }
  return pillCorner({
    stage: { width: origin.width, height: origin.height },
    desk: deskEl ? relative(deskEl.getBoundingClientRect(), origin) : null,
    marks,
  });
}

/** The pill's corner, measured after every change of the people and on resizes. */
function usePillCorner(frame: RefObject<HTMLElement | null>, shown: boolean, people: unknown): Corner {
  const [corner, setCorner] = useState<Corner>("left");
  useLayoutEffect(() => {
    if (!shown) return;
    const measure = () => setCorner(measureCorner(frame.current));
    measure();
    // The scene draws its people once it knows its own size.
    const late = setTimeout(measure, 250);
    window.addEventListener("resize", measure);
    return () => {
      clearTimeout(late);
      window.removeEventListener("resize", measure);
    };
  }, [frame, shown, people]);
  return corner;
}

/** The room's open stuck chats, read while the card could name someone. */
function useStuckThreads(roomId: string | null, wanted: boolean): StuckThread[] {
  const services = useServices();
  const [list, setList] = useState<StuckThread[]>([]);
  useEffect(() => {
    if (!wanted || !roomId) return;
    let live = true;
    services.threads.listStuckThreads().then(
      (all) => live && setList(all.filter((t) => t.roomId === roomId)),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [services, roomId, wanted]);
  return list;
}

export function SitDown({ frame }: { frame: RefObject<HTMLElement | null> }) {
  const s = useSnapshotSlice(sitSlice);
  const send = useSend();
  const { today } = useServices();
  const flow = useRef(new SitDownFlow());
  const others = s.buddies.filter((b) => !b.isMe).length;
  const seatCount = s.room && s.room.seatCount > 0 ? s.room.seatCount : 5;
  const startDismissed = startsDismissed({
    mySeat: s.mySeat,
    othersPresent: others,
    seatCount,
    deskTaken: s.deskTaken,
  });
  const [dismissed, setDismissed] = useState(startDismissed);

  // Worked out afresh whenever the seat or the room changes.
  const roomId = s.room?.id ?? null;
  const [seen, setSeen] = useState({ roomId, seat: s.mySeat });
  if (seen.roomId !== roomId || seen.seat !== s.mySeat) {
    setSeen({ roomId, seat: s.mySeat });
    setDismissed(startDismissed);
  }
  usePageEvent("qm:sit-card-open", () => setDismissed(false));

  useEffect(() => {
    const step = flow.current.onSnapshot(s);
    for (const command of step.commands) send(command);
    if (step.openStuckOf) raisePageEvent("qm:open-person", { userId: step.openStuckOf, view: "stuck" });
  }, [s, send]);

  const form = sitForm(s.mySeat, dismissed);
  const stuckPeople = s.buddies.some((b) => b.status === "needs_hand" && !b.isMe);
  const threads = useStuckThreads(roomId, form === "card" && stuckPeople);
  const helping = form === "card" ? stuckBannerPerson(s.buddies, s.meId, threads) : null;
  const corner = usePillCorner(frame, form === "pill", s.buddies);

  const sitDown = (helpUserId: string | null) => {
    const status = statusFromList(today.mine().items);
    const command = flow.current.start(s, status, helpUserId);
    if (command) send(command);
  };

  if (form === "none" || !s.room) return null;
  if (form === "pill")
    return (
      <div className={`room-sit-pill is-${corner}`} data-corner={corner}>
        <Button
          variant="primary"
          aria-label={CONTROLS_TEXTS.sitDownIn(s.room.name)}
          onClick={() => setDismissed(false)}
        >
          {CONTROLS_TEXTS.sitDown}
        </Button>
      </div>
    );
  return (
    <ListDialog
      store={today}
      mode="sit"
      overStage
      {...(s.deskTaken ? { title: CONTROLS_TEXTS.deskTakenTitle } : {})}
      banner={
        helping && (
          <p className="room-sit-banner" role="note">
            <LinkButton onClick={() => sitDown(helping.userId)} disabled={s.busy}>
              {CONTROLS_TEXTS.stuckBanner(helping.name)}
            </LinkButton>
          </p>
        )
      }
      error={s.error ? CONTROLS_TEXTS.somethingWrong : null}
      busy={s.busy}
      onClose={() => setDismissed(true)}
      onConfirm={() => sitDown(null)}
    />
  );
}
