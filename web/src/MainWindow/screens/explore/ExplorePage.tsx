// Explore: the listed rooms one can sit in, searched as one types, each card
// with its one action; the preview sheet; and, under a second tab, the ideas
// board. One room's action runs at a time; each room keeps its own error.

import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { roomThumb } from "../../../shared/roomPictures";
import { useWakeClock } from "../../../shared/sharedClock";
import { checkText } from "../../../shared/statusBar/statusRules";
import { TextField } from "../../../ui/Field";
import { SectionHeader, VisuallyHidden } from "../../../ui/Layout";
import { Chip } from "../../../ui/Pill";
import { Skeleton } from "../../../ui/Spinner";
import { EmptyState, InlineError } from "../../../ui/States";
import { Tabs } from "../../../ui/Tabs";
import { cx } from "../../../ui/classNames";
import type { DirectoryRoom } from "../../backend/peopleRecords";
import { useServices } from "../../root/services";
import { INTENT_LABELS } from "../roomInfo/roomInfoView";
import { EXPLORE_TEXTS as T } from "./exploreTexts";
import { cardLabel, cleanNote, groupRooms, NO_MARKS, occupancyText, roomAction, type LocalMarks } from "./exploreView";
import { RoomPreviewSheet, type SitStatus } from "./RoomPreviewSheet";
import { UpNext } from "./UpNext";
import "./explore.css";

export type ExploreTab = "rooms" | "ideas";

/** The search applies this long after the last keystroke. */
export const SEARCH_DELAY_MS = 300;
const SKELETONS = 6;

type Listing = { state: "loading" } | { state: "failed" } | { state: "ready"; rooms: DirectoryRoom[] };

const errorText = (failure: unknown) =>
  failure instanceof Error && failure.message.trim() !== "" ? failure.message : T.actionFailed;

export function ExplorePage({
  onJoined,
  onSitStatus,
  tab,
  onTab,
  ideas,
}: {
  onJoined: (roomId: string) => void;
  onSitStatus: (status: SitStatus) => void;
  tab: ExploreTab;
  onTab: (tab: ExploreTab) => void;
  /** The ideas board, when this build has one. */
  ideas?: ReactNode;
}) {
  const { backend } = useServices();
  const [typed, setTyped] = useState("");
  const [applied, setApplied] = useState("");
  const [attempt, setAttempt] = useState(0);
  const [listing, setListing] = useState<Listing>({ state: "loading" });
  const [marks, setMarks] = useState<LocalMarks>(NO_MARKS);
  const [busyRoom, setBusyRoom] = useState<string | null>(null);
  const [errors, setErrors] = useState<Record<string, string>>({});
  const [preview, setPreview] = useState<string | null>(null);
  const now = useWakeClock([]);
  const running = useRef(false);

  useEffect(() => {
    const timer = setTimeout(() => setApplied(typed.trim()), SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [typed]);

  // Every applied search (and "Try again") reloads and forgets what this page marked.
  useEffect(() => {
    let live = true;
    setListing({ state: "loading" });
    setMarks(NO_MARKS);
    setErrors({});
    backend.listPublicRooms(applied).then(
      (rooms) => live && setListing({ state: "ready", rooms }),
      () => live && setListing({ state: "failed" }),
    );
    return () => {
      live = false;
    };
  }, [backend, applied, attempt]);

  const rooms = useMemo(() => (listing.state === "ready" ? listing.rooms : []), [listing]);
  const groups = useMemo(() => groupRooms(rooms), [rooms]);

  const mark = (key: keyof LocalMarks, roomId: string, on = true) =>
    setMarks((m) => {
      const next = new Set(m[key]);
      if (on) next.add(roomId);
      else next.delete(roomId);
      return { ...m, [key]: next };
    });

  const runFor = useCallback(async (roomId: string, work: () => Promise<void>) => {
    if (running.current) return;
    running.current = true;
    setBusyRoom(roomId);
    setErrors(({ [roomId]: _gone, ...rest }) => rest);
    try {
      await work();
    } catch (failure) {
      setErrors((e) => ({ ...e, [roomId]: errorText(failure) }));
    } finally {
      running.current = false;
      setBusyRoom(null);
    }
  }, []);

  const act = (
    room: DirectoryRoom,
    input: { note: string; status: SitStatus } = { note: "", status: { text: "", pose: "working" } },
  ) => {
    const action = roomAction(room, marks);
    if (action.disabled) return;
    void runFor(room.id, async () => {
      if (action.kind === "open") {
        onJoined(room.id);
        return;
      }
      if (action.kind === "sit") {
        if (checkText(input.status.pose, input.status.text) !== null) throw new Error(T.statusFirst);
        const joined = await backend.sitInTopic(room.houseTopic!);
        onJoined(joined);
        onSitStatus({ text: input.status.text.trim(), pose: input.status.pose });
        return;
      }
      const answer = await backend.joinPublicRoom(room.id, action.kind === "ask" ? cleanNote(input.note) : null);
      if (answer === "joined") {
        mark("joined", room.id);
        onJoined(room.id);
      } else {
        mark("requested", room.id);
        mark("cancelled", room.id, false);
      }
    });
  };

  const cancelRequest = (room: DirectoryRoom) =>
    void runFor(room.id, async () => {
      await backend.cancelJoinRequest(room.id);
      mark("requested", room.id, false);
      mark("cancelled", room.id);
    });

  const previewed = rooms.find((r) => r.id === preview) ?? null;

  const roomsTab = (
    <div className="explore-rooms">
      <TextField
        label={T.search}
        hideLabel
        placeholder={T.search}
        type="search"
        value={typed}
        onChange={(e) => setTyped(e.target.value)}
      />
      <UpNext rooms={rooms} searching={applied !== ""} />
      {listing.state === "failed" && <InlineError onRetry={() => setAttempt((a) => a + 1)}>{T.loadFailed}</InlineError>}
      {listing.state === "loading" && (
        <div className="explore-grid" role="status" aria-busy="true" aria-label={T.loading}>
          {Array.from({ length: SKELETONS }, (_, i) => (
            <Skeleton key={i} shape="block" height={188} />
          ))}
        </div>
      )}
      {listing.state === "ready" && rooms.length === 0 && (
        <EmptyState picture="🔭" line={applied ? T.noMatch(applied) : T.none} />
      )}
      {groups.dropIn.length > 0 && (
        <section role="group" aria-label={T.dropIn}>
          <h2 className="explore-heading">{T.dropIn}</h2>
          <RoomCards rooms={groups.dropIn} marks={marks} busyRoom={busyRoom} errors={errors} onOpen={setPreview} />
        </section>
      )}
      {groups.rooms.length > 0 && (
        <section role="group" aria-label={T.rooms}>
          {groups.roomsHeading && <h2 className="explore-heading">{T.rooms}</h2>}
          <RoomCards rooms={groups.rooms} marks={marks} busyRoom={busyRoom} errors={errors} onOpen={setPreview} />
        </section>
      )}
    </div>
  );

  return (
    <div className="explore-page">
      <SectionHeader level={1} title={T.title} description={tab === "rooms" || !ideas ? T.roomsLine : T.ideasLine} />
      {ideas ? (
        <Tabs<ExploreTab>
          label={T.tabs}
          value={tab}
          onChange={onTab}
          items={[
            { value: "rooms", label: T.tabRooms, content: roomsTab },
            { value: "ideas", label: T.tabIdeas, content: ideas },
          ]}
        />
      ) : (
        roomsTab
      )}
      {previewed && (
        <RoomPreviewSheet
          room={previewed}
          action={roomAction(previewed, marks)}
          marks={marks}
          busy={busyRoom === previewed.id}
          error={errors[previewed.id] ?? null}
          now={now}
          onAction={(input) => act(previewed, input)}
          onCancelRequest={() => cancelRequest(previewed)}
          onClose={() => setPreview(null)}
        />
      )}
    </div>
  );
}

function RoomCards({
  rooms,
  marks,
  busyRoom,
  errors,
  onOpen,
}: {
  rooms: readonly DirectoryRoom[];
  marks: LocalMarks;
  busyRoom: string | null;
  errors: Readonly<Record<string, string>>;
  onOpen: (roomId: string) => void;
}) {
  return (
    <ul className="explore-grid">
      {rooms.map((room) => {
        const action = roomAction(room, marks);
        const thumb = roomThumb(room.theme);
        return (
          <li key={room.id} className="explore-card">
            <button
              type="button"
              className="explore-card-main ui-focus-ring"
              aria-describedby={`${room.id}-described`}
              onClick={() => onOpen(room.id)}
            >
              {thumb ? (
                <img className="explore-card-picture" src={thumb} alt="" draggable={false} />
              ) : (
                <span className="explore-card-picture is-blank" />
              )}
              <span className="explore-card-name">
                {room.name}
                {room.intent && <Chip>{INTENT_LABELS[room.intent]}</Chip>}
              </span>
              {room.about && <span className="explore-card-about">{room.about}</span>}
              <VisuallyHidden>
                <span id={`${room.id}-described`}>{cardLabel(room)}</span>
              </VisuallyHidden>
              <span className="explore-card-counts">
                <span>{occupancyText(room)}</span>
                {room.stuckCount > 0 && <span>{T.stuck(room.stuckCount)}</span>}
                {room.celebratingCount > 0 && <span>{T.celebrating(room.celebratingCount)}</span>}
              </span>
            </button>
            <span
              className={cx("explore-card-action", action.disabled && "is-dim")}
              aria-hidden="true"
              data-busy={busyRoom === room.id || undefined}
            >
              {action.label}
            </span>
            {errors[room.id] && (
              <p className="explore-error" role="alert">
                {errors[room.id]}
              </p>
            )}
          </li>
        );
      })}
    </ul>
  );
}
