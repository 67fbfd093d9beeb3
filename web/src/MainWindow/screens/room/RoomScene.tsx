// The room scene: the room's picture, everyone present at their desk with
// the bubble over their head and the tag under it, the decor among them,
// the light of focus sessions, and the user's empty desk when they are not
// in. It changes nothing itself: every action is a command through `send`,
// an in-page event for another screen, or a call into a store.

import { useCallback, useLayoutEffect, useMemo, useRef, useState, type ReactNode, type RefObject } from "react";
import { CharacterImage } from "../../../shared/looks/CharacterImage";
import { builtInAsset, sideGlance } from "../../../shared/looks/builtInArt";
import { raisePageEvent } from "../../../shared/pageEvents";
import type { RoomArt } from "../../../shared/roomPictures";
import type { AppCommand, Buddy, ChatState, FocusSession, PlayEntry, Pose } from "../../../shared/snapshot";
import { sameJson } from "../../../shared/snapshotSlice";
import { useTick, useWakeClock } from "../../../shared/sharedClock";
import { pageStorage } from "../../../shared/storageSlot";
import type { TodayList } from "../../../shared/today/todayItems";
import { cx } from "../../../ui/classNames";
import { openPerson, type PersonHint } from "../../people/personSheet";
import type { DrawingEntry, Floor } from "../../decor/scene";
import { decorKey, stageFloor } from "../../decor/scene";
import type { PlacedThing } from "../../decor/placedDecor";
import type { DecorLoadStatus } from "../../decor/decorLayer";
import type { Box } from "../../stage/deskLayout";
import {
  drawnArtGeometry,
  floorSpanAt,
  spriteWidthFor,
  stageGeometry,
  themeArtGeometry,
  type CoverBox,
} from "../../stage/stageGeometry";
import type { HideOtherPetsStore } from "../../stage/hideOtherPets";
import { PET_TEXTS } from "../../onboarding/petChoices";
import { cheerTotal } from "./bubbleContent";
import {
  centreX,
  layoutScene,
  narrowWidth,
  placeChips,
  spreadBubbles,
  statusMaxWidth,
  type BubbleShift,
} from "./bubbleLayout";
import { DecorDrawing } from "./DecorDrawing";
import { ballAreas, handPoint, type BallPerson } from "./paperBall";
import { PaperBallLayer, placeRestingBalls } from "./PaperBallLayer";
import { OwnPet, PetTag, RestingPet } from "./ScenePets";
import { decorDrawingView } from "./decorDrawingView";
import { FocusDim, FocusLamps } from "./FocusLight";
import { PersonPointer } from "./personPointer";
import { JoinChip, SceneNameTag, SpeechBubble, StatusBubble } from "./SceneBubbles";
import {
  prefersReducedMotion,
  useBoxSize,
  useChatBubbles,
  useCheerReactions,
  useNewsTimes,
  usePokes,
  useSceneTimers,
} from "./sceneHooks";
import {
  doubleClickPokes,
  feetOf,
  focusBeams,
  focusRunning,
  poseOf,
  sceneCast,
  sceneDepth,
  sceneLayers,
  type SeatedPerson,
} from "./scenePeople";
import { SCENE_TEXTS } from "./sceneTexts";
import { layoutPeople, recencyRanks, scenePersonViews, type ScenePersonView } from "./sceneView";
import { followAim, usePaperBalls } from "./usePaperBalls";
import { useScenePets } from "./useScenePets";
import { WALK_IN_MS, walkInGate } from "./walkIn";
import "./RoomScene.css";
import "./ScenePets.css";

/** Where another Part's layer opens over a person: their centre at the height of their bubble, their feet as the fallback edge. */
export interface PersonAnchor {
  x: number;
  y: number;
  fallbackY: number;
}

export interface SceneDecor {
  placed: readonly PlacedThing[];
  load: DecorLoadStatus;
  loadError: string | null;
  notice: string | null;
  reload: () => void;
  /** Decorate mode is on: its layer draws the placed things instead. */
  editing?: boolean;
  /** Decorate mode's layer over the stage, given the stage's depth order and floor. */
  editor?: (stage: SceneStage) => ReactNode;
}

export interface SceneStage {
  order: ReadonlyMap<string, number>;
  floor: Floor;
  stageRef: RefObject<HTMLElement | null>;
}

export interface RoomSceneProps {
  theme: string;
  roomName: string;
  roomId: string | null;
  buddies: readonly Buddy[];
  /** The user's own id, for the pokes aimed at them and their own focus. */
  meId: string | null;
  selectedId: string | null;
  onSelect: (userId: string) => void;
  /** The room page's controls, drawn in the scene's top corner. */
  menu?: ReactNode;
  /** One line about the room's next planned session, under the head. */
  planLine?: ReactNode;
  focusing: Readonly<Record<string, FocusSession>>;
  plays: readonly PlayEntry[];
  pokeReady: Readonly<Record<string, number>>;
  canPlay: boolean;
  canJoin: boolean;
  send: (command: AppCommand) => void;
  starter: boolean;
  seatCount: number;
  myStatus: { canEdit: boolean; pose: Pose | null; needsCheckIn: boolean; error: string | null };
  chat: ChatState;
  hiddenAuthors: ReadonlySet<string>;
  onSeeList: (userId: string) => void;
  /** Today lists: the user's own and those of the room's people. */
  today: {
    mine: () => TodayList;
    of: (userId: string) => TodayList | undefined;
    statusChangedAt: (userId: string) => number | null;
    cheer: (userId: string, itemId: string) => void;
    version: number;
  };
  /** The room's own drawn art, once known. */
  art: RoomArt | null;
  /** The room's decor for the stage's floor. */
  useDecor: (floor: Floor | null) => SceneDecor;
  /** The hover card, the person menu, aiming and room info come from their own screens. */
  onHoverPerson?: (userId: string, anchor: PersonAnchor | null) => void;
  onPersonMenu?: (userId: string, anchor: PersonAnchor) => void;
  onCloseLayers?: () => void;
  onRoomInfo?: () => void;
  /** Whether only the user's own pet shows; the page's stored setting by default. */
  hideOtherPets?: HideOtherPetsStore;
  /** Opens a person's card; the window's person sheet by default. */
  openCard?: (person: PersonHint) => void;
}

/** Asks for the user's status editor. */
export function requestStatusEditor(pose: Pose | null): void {
  raisePageEvent("qm:open-status", { pose: pose ?? undefined });
}

/** The walk-in decision, once per scene instance (and once per page across them). */
function useWalkIn(later: (run: () => void, ms: number) => void): boolean {
  const [walking, setWalking] = useState(() => walkInGate.take(pageStorage, new Date(), prefersReducedMotion()));
  useLayoutEffect(() => {
    if (walking) later(() => setWalking(false), WALK_IN_MS);
  }, []); // eslint-disable-line react-hooks/exhaustive-deps
  return walking;
}

/** A picture that fades in when it loads, unless it was there at once or motion is reduced. */
function ScenePicture({ src, box, className }: { src: string; box: CoverBox; className: string }) {
  const [state, setState] = useState<"waiting" | "instant" | "fade">("waiting");
  const ref = useRef<HTMLImageElement>(null);
  useLayoutEffect(() => {
    if (ref.current?.complete || prefersReducedMotion()) setState("instant");
  }, [src]);
  return (
    <img
      ref={ref}
      className={cx("scene-picture", className, state === "instant" && "is-instant", state === "fade" && "is-faded-in")}
      src={src}
      alt=""
      draggable={false}
      onLoad={() => setState((s) => (s === "waiting" ? "fade" : s))}
      style={{ left: box.left, top: box.top, width: box.width, height: box.height }}
    />
  );
}

interface AfterDraw {
  key: string;
  widths: Record<string, number>;
  shifts: Record<string, BubbleShift>;
  chips: Record<string, Box | null> | null;
}

function Figure({
  person,
  slot,
  zIndex,
  classes,
  flinch,
  pointer,
  onHover,
  onAimStart,
}: {
  person: ScenePersonView;
  slot: SeatedPerson["slot"];
  zIndex: number;
  classes: string;
  flinch: { facing: "left" | "right" } | undefined;
  pointer: PersonPointer;
  onHover?: (userId: string, on: boolean) => void;
  onAimStart?: (event: React.PointerEvent) => void;
}) {
  const { buddy } = person;
  const pose = poseOf(buddy);
  const sideEye = flinch !== undefined && buddy.look === null;
  const { sprite } = slot;
  return (
    <div
      className={cx("scene-person", classes, flinch && "is-flinching")}
      style={{ left: sprite.x, top: sprite.y, width: sprite.width, height: sprite.height, zIndex }}
      role="button"
      tabIndex={person.isMe ? -1 : 0}
      aria-label={person.name}
      aria-description={person.word}
      data-user={buddy.userId}
      data-pose={pose}
      onClick={() => pointer.click(buddy.userId, person.isMe)}
      onDoubleClick={() => pointer.doubleClick(buddy.userId, person.isMe)}
      onContextMenu={(event) => {
        event.preventDefault();
        pointer.contextMenu(buddy.userId, person.isMe);
      }}
      onKeyDown={(event) => {
        if (person.isMe || (event.key !== "Enter" && event.key !== " ")) return;
        event.preventDefault();
        pointer.openNow(buddy.userId);
      }}
      onPointerEnter={(event) => event.pointerType !== "touch" && !person.isMe && onHover?.(buddy.userId, true)}
      onPointerLeave={() => !person.isMe && onHover?.(buddy.userId, false)}
      onPointerDown={(event) => {
        if (person.isMe && event.button === 0) onAimStart?.(event);
      }}
    >
      {sideEye ? (
        <img className="scene-sprite" src={sideGlance(buddy.avatarId, flinch.facing)} alt="" draggable={false} />
      ) : (
        <CharacterImage
          kind="sprite"
          look={buddy.look}
          avatarId={buddy.avatarId}
          pose={pose}
          className="scene-sprite"
        />
      )}
    </div>
  );
}

export function RoomScene(props: RoomSceneProps) {
  const { buddies, focusing, meId, send, today } = props;
  const boxRef = useRef<HTMLDivElement>(null);
  const size = useBoxSize(boxRef);
  const later = useSceneTimers();
  const walkIn = useWalkIn(later);

  const geometry = useMemo(() => {
    const art = props.art ? drawnArtGeometry(props.art.wideUrl, props.art.meta) : null;
    const stage = stageGeometry(size.width, size.height, props.theme, art);
    const themeStage = stageGeometry(size.width, size.height, props.theme);
    return { stage, themeCover: themeStage.cover, themeUrl: themeArtGeometry(props.theme).wideUrl };
  }, [size.width, size.height, props.theme, props.art]);
  const hasSize = size.width > 0 && size.height > 0;
  const cast = useMemo(
    () => (hasSize ? sceneCast(buddies, geometry.stage) : { people: [], marker: null }),
    [hasSize, buddies, geometry.stage],
  );
  const floor = useMemo<Floor | null>(() => {
    if (!hasSize) return null;
    const { stage } = geometry;
    const [wl, wr] = floorSpanAt(stage, 0);
    const [fl, fr] = floorSpanAt(stage, 1);
    return stageFloor(stage.width, stage.height, spriteWidthFor(Math.max(1, cast.people.length), stage), {
      wall: [wl, wr],
      front: [fl, fr],
    });
  }, [hasSize, geometry, cast.people.length]);
  const decor = props.useDecor(floor);

  // Paper balls and pokes share one watcher of the plays list.
  const centreOf = useCallback(
    (userId: string) => {
      const p = cast.people.find((q) => q.buddy.userId === userId);
      return p ? centreX(p.slot.sprite) : null;
    },
    [cast.people],
  );
  const ballsRef = useRef<((balls: PlayEntry[]) => void) | null>(null);
  const onBalls = useCallback((balls: PlayEntry[]) => ballsRef.current?.(balls), []);
  const pokes = usePokes(props.plays, meId, centreOf, size.width, later, onBalls);
  const reducedMotion = prefersReducedMotion();
  const clockNow = Date.now();
  const ballPeople = cast.people.map<BallPerson>(({ buddy, slot }) => ({
    userId: buddy.userId,
    name: buddy.isMe ? SCENE_TEXTS.you : buddy.name,
    sprite: slot.sprite,
    away: buddy.status === "away",
    focusing: focusRunning(focusing[buddy.userId], clockNow),
  }));
  const balls = usePaperBalls({
    mine: ballPeople.find((p) => p.userId === meId) ?? null,
    others: ballPeople.filter((p) => p.userId !== meId),
    areas:
      hasSize && floor
        ? ballAreas({
            width: size.width,
            height: size.height,
            frontY: floor.frontY,
            wallY: geometry.stage.cover.wallY,
            wallEdges: floor.wallEdges,
            feetYs: cast.people.map((p) => feetOf(p.slot)),
          })
        : null,
    canPlay: props.canPlay,
    ownFocus: meId !== null && focusRunning(focusing[meId], clockNow),
    meId,
    reducedMotion,
    send,
    later,
    flinch: pokes.flinch,
  });
  ballsRef.current = balls.onBalls;

  // The one "now" the scene draws from: the next whole minute or just after the next deadline.
  const focusDeadlines = useMemo(
    () => [
      ...Object.values(focusing).flatMap((s) => (s.until === null ? [] : [Date.parse(s.until)])),
      ...Object.values(props.pokeReady),
    ],
    [focusing, props.pokeReady],
  );
  const now = useWakeClock([...focusDeadlines, ...balls.deadlines]);

  const speech = useChatBubbles(props.chat, props.hiddenAuthors).bubbles;
  const views = scenePersonViews({
    people: cast.people,
    focusing,
    listOf: (b) => (b.isMe ? today.mine() : today.of(b.userId)),
    speech,
    canJoin: props.canJoin,
    canEditOwn: props.myStatus.canEdit && !(meId !== null && focusRunning(focusing[meId], now)),
    now,
  });

  const order = sceneDepth(
    cast.people,
    decor.placed.map<DrawingEntry>((p) => ({
      key: decorKey(p.id),
      kind: "decor",
      layer: p.layer,
      feetY: p.rect.feetY,
      z: p.row.z,
    })),
  );
  const layers = sceneLayers(order.size, cast.people.length);
  const zOf = (key: string) => order.get(key) ?? 0;

  const stageSize = { width: size.width, height: size.height };
  const layout = useMemo(
    () => layoutScene(layoutPeople(views, cast.people), stageSize),
    // The layout depends on what is drawn, not on object identity.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [JSON.stringify(layoutPeople(views, cast.people)), stageSize.width, stageSize.height],
  );

  // Measured after drawing: each status bubble's narrowest width, the spread of
  // crowded rows, and the join chips placed again against what was drawn.
  const bubbleEls = useRef(new Map<string, HTMLDivElement>());
  const [after, setAfter] = useState<AfterDraw | null>(null);
  const layoutKey = JSON.stringify([layout, views.map((v) => [v.id, v.content, v.speech?.id ?? null])]);
  useLayoutEffect(() => {
    if (!hasSize) return;
    const widths: Record<string, number> = {};
    const stage = boxRef.current!.getBoundingClientRect();
    const drawn = [];
    for (const view of views) {
      const el = bubbleEls.current.get(view.id);
      const placed = layout.bubbles[view.id];
      if (!el || !placed || view.speech) continue;
      const max = statusMaxWidth(placed.box.width, view.content.tone === "stuck");
      // Measured with the bubble's own inline width set aside, then given it back.
      const inline = el.style.width;
      el.dataset.measuring = "";
      el.style.width = "max-content";
      const natural = Math.ceil(el.getBoundingClientRect().width);
      const widest = Math.min(natural, max);
      const width = narrowWidth(widest, (w) => {
        el.style.width = `${w}px`;
        return { height: el.offsetHeight, overflows: el.scrollWidth > el.clientWidth + 1 };
      });
      delete el.dataset.measuring;
      widths[view.id] = width;
      el.style.width = `${width}px`;
      const rect = el.getBoundingClientRect();
      el.style.width = inline;
      const slot = cast.people.find((p) => p.buddy.userId === view.id)!.slot;
      drawn.push({
        id: view.id,
        row: slot.row,
        centre: centreX(slot.sprite),
        width,
        top: rect.top - stage.top,
        height: rect.height,
      });
    }
    const shifts = spreadBubbles(drawn, size.width);
    const measured: Box[] = drawn.map((d) => ({
      x: d.centre - d.width / 2 + (shifts[d.id]?.shift ?? 0),
      y: d.top - (shifts[d.id]?.lift ?? 0),
      width: d.width,
      height: d.height,
    }));
    const speech = views.flatMap((v) => (v.speech && layout.bubbles[v.id] ? [layout.bubbles[v.id]!.box] : []));
    const people = layoutPeople(views, cast.people);
    const chips = placeChips(
      people,
      layout.tags,
      layout.widths,
      [...cast.people.map((p) => p.slot.sprite), ...Object.values(layout.tags), ...measured, ...speech],
      stageSize,
    );
    const next: AfterDraw = { key: layoutKey, widths, shifts, chips };
    setAfter((was) => (was && sameJson(was, next) ? was : next));
    // Runs whenever what is drawn changes; `layoutKey` stands for it.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [layoutKey, hasSize]);
  const fresh = after?.key === layoutKey ? after : null;
  const chipOf = (id: string) => (fresh?.chips ? fresh.chips[id] : layout.chips[id]) ?? null;

  const pets = useScenePets({
    people: cast.people,
    marker: cast.marker?.sprite ?? null,
    size,
    floor,
    personTags: Object.values(layout.tags),
    reducedMotion,
    later,
    store: props.hideOtherPets,
  });
  const mine = cast.people.find((p) => p.buddy.isMe) ?? null;
  const restingBalls = placeRestingBalls(balls.resting, cast.people, zOf);
  const startAim = (event: React.PointerEvent) => {
    if (mine && boxRef.current && balls.startAim(handPoint(mine.slot.sprite))) {
      event.preventDefault();
      followAim(balls, boxRef.current.getBoundingClientRect());
    }
  };

  const totals = Object.fromEntries(
    cast.people.map(({ buddy }) => [buddy.userId, cheerTotal(buddy.isMe ? today.mine() : today.of(buddy.userId))]),
  );
  const reactions = useCheerReactions(totals, later);

  const newsTimes = useNewsTimes(
    Object.fromEntries(buddies.map((b) => [b.userId, `${b.status}\n${b.text}`])),
    today.statusChangedAt,
  );
  const ranks = recencyRanks(
    newsTimes,
    views.map((v) => v.id),
  );

  const ownFocus = meId !== null && focusRunning(focusing[meId], now);
  const beams = focusBeams(cast.people, focusing, now);
  const pillNow = useTick(ownFocus ? 1000 : null);

  const anchorOf = (userId: string): PersonAnchor | null => {
    const p = cast.people.find((q) => q.buddy.userId === userId);
    if (!p) return null;
    const bubble = layout.bubbles[userId]?.box ?? p.slot.bubble;
    return { x: centreX(p.slot.sprite), y: bubble.y, fallbackY: feetOf(p.slot) };
  };
  const personOf = (userId: string) => cast.people.find((p) => p.buddy.userId === userId)?.buddy;

  const latest = useRef(props);
  latest.current = props;
  const latestNow = useRef(now);
  latestNow.current = now;
  const [pointer] = useState(
    () =>
      new PersonPointer({
        openCard: (userId) => {
          const buddy = latest.current.buddies.find((b) => b.userId === userId);
          if (!buddy) return;
          (latest.current.openCard ?? openPerson)({
            userId,
            name: buddy.name,
            avatarId: buddy.avatarId,
            look: buddy.look,
            roomName: latest.current.roomName,
            roomStyle: latest.current.theme as PersonHint["roomStyle"],
            inRoom: true,
            visitJoinedAt: buddy.visitJoinedAt,
          });
        },
        closeLayers: () => latest.current.onCloseLayers?.(),
        poke: (userId) => latest.current.send({ type: "poke", to: userId }),
        openMenu: (userId) => {
          const anchor = anchorRef.current(userId);
          if (anchor) latest.current.onPersonMenu?.(userId, anchor);
        },
        openStatusEditor: () => requestStatusEditor(latest.current.myStatus.pose),
        canPoke: (userId) =>
          doubleClickPokes(userId, {
            canPlay: latest.current.canPlay,
            focusing: latest.current.focusing,
            pokeReady: latest.current.pokeReady,
            now: Date.now(),
          }),
        canEditOwn: () => canEditOwnRef.current(),
      }),
  );
  const anchorRef = useRef(anchorOf);
  anchorRef.current = anchorOf;
  const canEditOwnRef = useRef<() => boolean>(() => false);
  canEditOwnRef.current = () => props.myStatus.canEdit && !ownFocus;
  useLayoutEffect(() => () => pointer.cancel(), [pointer]);

  const openStuck = (userId: string) => {
    props.onSelect(userId);
    raisePageEvent("qm:open-person", { userId, view: "stuck" });
  };
  const openBubble = (view: ScenePersonView) => {
    if (view.isMe) requestStatusEditor(props.myStatus.pose);
    else if (view.buddy.status === "needs_hand") openStuck(view.id);
    else if (view.buddy.status === "celebrating") raisePageEvent("qm:open-person", { userId: view.id, view: "status" });
  };
  const join = (userId: string) => send({ type: "join_focus", userId });

  // The front row's bubbles, with a row behind them, take their compact form.
  const rows = new Set(cast.people.map((p) => p.slot.row)).size;
  // Over every figure and thing, under every plate and bubble.
  const dimZ = order.size + 1;
  const headFocus = ownFocus && meId !== null ? focusing[meId]! : null;

  return (
    <section
      className={cx("room-scene", !geometry.themeUrl && !props.art && "is-plain")}
      aria-label={SCENE_TEXTS.roomLabel(props.roomName)}
      data-testid="room-scene"
      data-room={props.roomId ?? ""}
      data-people={cast.people.length}
    >
      <div className="room-scene-stage" ref={boxRef}>
        {hasSize && geometry.themeUrl && (
          <ScenePicture
            key={geometry.themeUrl}
            src={geometry.themeUrl}
            box={geometry.themeCover}
            className="scene-theme-art"
          />
        )}
        {hasSize && props.art && (
          <ScenePicture
            key={props.art.wideUrl}
            src={props.art.wideUrl}
            box={geometry.stage.cover}
            className="scene-room-art"
          />
        )}
        {hasSize && (
          <DecorDrawing
            view={decorDrawingView({
              placed: decor.editing ? [] : decor.placed,
              order,
              load: decor.load,
              loadError: decor.loadError,
              notice: decor.notice,
            })}
            onRetry={decor.reload}
          />
        )}
        {hasSize && floor && decor.editor?.({ order, floor, stageRef: boxRef })}
        {cast.marker && (
          <div
            className="scene-marker"
            style={{
              left: cast.marker.sprite.x,
              top: cast.marker.sprite.y,
              width: cast.marker.sprite.width,
              height: cast.marker.sprite.height,
            }}
            data-testid="your-desk"
          >
            {builtInAsset("desk-empty.png") && (
              <img className="scene-marker-desk" src={builtInAsset("desk-empty.png")} alt="" draggable={false} />
            )}
            <span className="scene-marker-label">{SCENE_TEXTS.yourDesk}</span>
          </div>
        )}
        <FocusLamps beams={beams} ownFocus={ownFocus} zOf={zOf} />
        <FocusDim beams={beams} ownFocus={ownFocus} width={size.width} height={size.height} zIndex={dimZ} />
        {views.map((view, i) => {
          const { slot } = cast.people[i]!;
          const z = zOf(view.id);
          const placed = layout.bubbles[view.id] ?? null;
          const chip = view.joinable ? chipOf(view.id) : null;
          const shift = fresh?.shifts[view.id] ?? { shift: 0, lift: 0 };
          const cue = pokes.cue && pokes.cue.from === view.id ? pokes.cue : null;
          const cueBox = placed?.box ?? slot.bubble;
          return (
            <div key={view.id} className="scene-desk" data-desk={view.id}>
              <Figure
                person={view}
                slot={slot}
                zIndex={z}
                classes={cx(
                  view.buddy.status === "away" && "is-away",
                  view.isMe && "is-me",
                  props.selectedId === view.id && "is-picked",
                  balls.aim?.locked?.userId === view.id && "is-aim-locked",
                  view.focusRuns && "is-focusing",
                  walkIn && "is-walk-in",
                )}
                flinch={pokes.flinches[view.id]}
                pointer={pointer}
                onHover={(userId, on) => props.onHoverPerson?.(userId, on ? anchorOf(userId) : null)}
                onAimStart={startAim}
              />
              {placed && view.speech && (
                <SpeechBubble
                  bubble={view.speech}
                  name={view.name}
                  box={placed.box}
                  lines={placed.lines}
                  zIndex={layers.speech(z)}
                  now={now}
                  onOpen={() => raisePageEvent("qm:open-chat")}
                />
              )}
              {placed && !view.speech && (
                <StatusBubble
                  person={view}
                  box={placed.box}
                  spriteTop={slot.sprite.y}
                  spriteHeight={slot.sprite.height}
                  lines={placed.lines}
                  font={layout.font}
                  maxWidth={statusMaxWidth(placed.box.width, view.content.tone === "stuck")}
                  width={fresh?.widths[view.id] ?? null}
                  shift={shift.shift}
                  lift={shift.lift}
                  compact={
                    rows > 1 && slot.row > 0 && (view.content.variant === "help" || view.content.variant === "away")
                  }
                  joinHere={view.joinable && chip === null}
                  zIndex={layers.status(z, ranks[view.id] ?? 0)}
                  bubbleRef={(el) => {
                    if (el) bubbleEls.current.set(view.id, el);
                    else bubbleEls.current.delete(view.id);
                  }}
                  actions={{
                    onOpen: () => openBubble(view),
                    onHelp: () => openStuck(view.id),
                    onJoin: () => join(view.id),
                    onCheer: () => view.content.cheerId && today.cheer(view.id, view.content.cheerId),
                    onSeeList: () => props.onSeeList(view.id),
                  }}
                />
              )}
              <SceneNameTag person={view} box={layout.tags[view.id]!} zIndex={layers.plate(z)} />
              {chip && <JoinChip box={chip} zIndex={layers.join(z)} name={view.name} onJoin={() => join(view.id)} />}
              {cue && (
                <div
                  className="scene-poke-cue"
                  role="status"
                  style={{ left: centreX(slot.sprite), top: cueBox.y - 28, zIndex: layers.cue(z) }}
                >
                  {SCENE_TEXTS.pokedYou(personOf(cue.from)?.name ?? "")}
                </div>
              )}
              {reactions
                .filter((r) => r.userId === view.id)
                .map((r) => (
                  <span
                    key={r.key}
                    className="scene-reaction"
                    aria-hidden="true"
                    style={{ left: centreX(slot.sprite), top: slot.sprite.y, zIndex: layers.reaction }}
                  >
                    🎉
                  </span>
                ))}
            </div>
          );
        })}
        {pets.drawn.map(({ placement, leaving }) => {
          const tag = leaving ? null : pets.tagOf(placement.userId, placement.rect);
          const z = zOf(placement.userId);
          return (
            <div key={`pet-${placement.userId}`} className="scene-pet-slot">
              <RestingPet
                placement={placement}
                leaving={leaving}
                src={pets.pictureOf(placement.userId, placement.pose)}
                zIndex={z}
              />
              {tag && <PetTag text={tag.text} box={tag.box} zIndex={layers.plate(z)} owner={placement.userId} />}
            </div>
          );
        })}
        {pets.own && (
          <OwnPet
            layout={pets.own.layout}
            away={pets.own.owner.buddy.status === "away"}
            reducedMotion={reducedMotion}
            picture={(pose) => pets.pictureOf(pets.own!.owner.buddy.userId, pose)}
            kindWord={PET_TEXTS[pets.own.placement.pet].name.toLowerCase()}
            userId={pets.own.owner.buddy.userId}
            tag={pets.tagOf(pets.own.owner.buddy.userId, pets.own.placement.rect)}
          />
        )}
        {hasSize && (
          <PaperBallLayer
            hand={mine ? handPoint(mine.slot.sprite) : null}
            showHand={balls.throwPossible && mine !== null}
            crumples={balls.crumples}
            aim={balls.aim}
            pulled={balls.pulled}
            flights={balls.flights}
            resting={restingBalls}
            topZ={layers.reaction - 3}
            reducedMotion={reducedMotion}
          />
        )}
      </div>
      <header className="room-scene-head">
        <div className="room-scene-title">
          <h2 className="room-scene-name">{props.roomName}</h2>
          {props.roomId !== null && props.onRoomInfo && (
            <button
              type="button"
              className="room-scene-info"
              aria-label={SCENE_TEXTS.roomInfo(props.roomName)}
              onClick={props.onRoomInfo}
            >
              i
            </button>
          )}
          {headFocus && (
            <span className="room-scene-focus" data-testid="focus-pill">
              {headFocus.until === null
                ? SCENE_TEXTS.noTimer
                : focusClock(Date.parse(headFocus.until) - Math.max(pillNow, now))}
            </span>
          )}
        </div>
        {props.planLine && <div className="room-scene-plan">{props.planLine}</div>}
      </header>
      {props.menu && <div className="room-scene-menu">{props.menu}</div>}
    </section>
  );
}

/** m:ss of the time left, never below 0:00. */
export function focusClock(ms: number): string {
  const s = Math.max(0, Math.ceil(ms / 1000));
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`;
}
