// The fanned arc of the user's rooms, the open one raised in the middle, and
// each room's card: a front with its picture and who is about, and a back
// with everyone at a desk. Resting the pointer flips a card; a click pins it.

import { useEffect, useLayoutEffect, useReducer, useRef, useState, type ReactNode, type RefObject } from "react";
import { CharacterImage } from "../../../shared/looks/CharacterImage";
import { useRoomArt } from "../../../shared/roomPictures";
import { Button } from "../../../ui/Button";
import { cx } from "../../../ui/classNames";
import {
  FLIP_REST,
  HOME,
  arcPose,
  flip,
  notInLine,
  peopleHere,
  primaryAction,
  roomCardLine,
  roomChip,
  type ArcCard,
  type HomePerson,
  type HomeRoom,
  type PrimaryAction,
} from "./homeRules";
import { HOME_TEXTS } from "./homeTexts";
import { CARD_SCENE, MiniScene } from "./MiniScene";
import { RoomMenu, type MenuRoom } from "./RoomMenu";

export interface RoomCardActions {
  /** The room where the user's desk is, if any. */
  deskRoomId: string | null;
  /** The room a sit-down is running for. */
  sittingIn: string | null;
  busy: boolean;
  now: number;
  menuRoom(room: HomeRoom): MenuRoom;
  anyonePresent(room: HomeRoom): boolean;
  friendInvites: boolean;
  onOpen(roomId: string): void;
  onSit(roomId: string): void;
  onAdd(): void;
  onInvite(roomId: string, mode: "now" | "plan"): void;
  onMute(roomId: string, muted: boolean): void;
  onLeave(roomId: string): void;
}

export function RoomsArc({ cards, actions }: { cards: ArcCard<HomeRoom>[]; actions: RoomCardActions }) {
  const list = useRef<HTMLUListElement>(null);
  const order = cards.map((c) => (c.kind === "room" ? c.room.id : "new")).join(",");
  // An overflowing arc scrolls so the middle card is centred.
  useLayoutEffect(() => {
    const el = list.current;
    const middle = el?.querySelector<HTMLElement>('[data-offset="0"]');
    if (!el || !middle || el.scrollWidth <= el.clientWidth) return;
    el.scrollLeft = middle.offsetLeft + middle.offsetWidth / 2 - el.clientWidth / 2;
  }, [order]);
  return (
    <ul
      className="home-arc"
      aria-label={HOME_TEXTS.yourRooms}
      ref={list}
      // Room under the lowest card, so the fan never clips.
      style={{ ["--arc-drop" as string]: `${Math.max(...cards.map((c) => arcPose(c.offset).lower)) + 20}px` }}
    >
      {cards.map((card) => {
        const pose = arcPose(card.offset);
        return (
          <li
            key={card.kind === "room" ? card.room.id : "new"}
            className={cx("home-arc-slot", pose.middle && "is-middle")}
            data-offset={card.offset}
            style={{ transform: `translateY(${pose.lower}px) rotate(${pose.rotate}deg) scale(${pose.scale})` }}
          >
            {card.kind === "room" ? (
              <RoomCard room={card.room} actions={actions} />
            ) : (
              <NewRoomCard onAdd={actions.onAdd} />
            )}
          </li>
        );
      })}
    </ul>
  );
}

function NewRoomCard({ onAdd }: { onAdd(): void }) {
  return (
    <div className="home-card-face home-new-room">
      <span className="home-new-plus" aria-hidden="true">
        {HOME_TEXTS.newRoomPlus}
      </span>
      <p className="home-new-line">{HOME_TEXTS.newRoomLine}</p>
      <Button variant="secondary" onClick={onAdd}>
        {HOME_TEXTS.addRoom}
      </Button>
    </div>
  );
}

const PRIMARY_LABEL: Record<PrimaryAction, string> = {
  go: HOME_TEXTS.goToRoom,
  move: HOME_TEXTS.moveHere,
  sit: HOME_TEXTS.sitDown,
};

function ringOf(p: HomePerson): "coral" | "teal" | undefined {
  if (p.pose === "need_hand") return "coral";
  if (p.pose === "celebrating") return "teal";
  return undefined;
}

function Head({ person, size = 24 }: { person: HomePerson; size?: number }) {
  const ring = ringOf(person);
  return (
    <span className={cx("home-head", ring && `is-${ring}`)} style={{ width: size, height: size }} title={person.name}>
      <CharacterImage kind="head" look={person.look} avatarId={person.avatarId ?? 1} name={person.name} />
    </span>
  );
}

export function Heads({ people, max = HOME.headsShown }: { people: readonly HomePerson[]; max?: number }) {
  if (people.length === 0) return null;
  return (
    <span className="home-heads">
      {people.slice(0, max).map((p) => (
        <Head key={p.userId} person={p} />
      ))}
      {people.length > max && <span className="home-heads-more">{HOME_TEXTS.plusHeads(people.length - max)}</span>}
    </span>
  );
}

function tagOf(p: HomePerson): string | null {
  if (p.pose === "need_hand") return HOME_TEXTS.tagHelp;
  if (p.pose === "celebrating") return HOME_TEXTS.tagWin;
  if (p.away) return HOME_TEXTS.tagAway;
  if (p.focusLeft !== null) return HOME_TEXTS.focusTag(p.focusLeft);
  return null;
}

function lineOf(p: HomePerson): string {
  if (p.away) return p.nowText || HOME_TEXTS.awayLine;
  const text = (p.pose === "celebrating" ? p.winText : null) || p.nowText || HOME_TEXTS.working;
  return HOME_TEXTS.nowLine(text);
}

function useFlip(card: RefObject<HTMLElement | null>) {
  const [state, send] = useReducer(flip, FLIP_REST);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  // A card that moves, or whose face changes, under a still pointer may never
  // hear the pointer leave; any move outside it counts as leaving.
  const hoverFlipped = state.flipped && !state.pinned;
  useEffect(() => {
    if (!hoverFlipped) return;
    const away = (event: PointerEvent) => {
      if (!(event.target instanceof Node && card.current?.contains(event.target))) send("left");
    };
    document.addEventListener("pointermove", away);
    return () => document.removeEventListener("pointermove", away);
  }, [hoverFlipped, card]);
  return {
    state,
    send,
    enter: () => {
      clearTimeout(timer.current);
      timer.current = setTimeout(() => send("hovered"), HOME.hoverFlipMs);
    },
    leave: () => {
      clearTimeout(timer.current);
      send("left");
    },
  };
}

function RoomCard({ room, actions }: { room: HomeRoom; actions: RoomCardActions }) {
  const article = useRef<HTMLElement>(null);
  const card = useFlip(article);
  const drawn = useRoomArt(room.id);
  const [menuOpen, setMenuOpen] = useState(false);
  // A context click opens the same menu at the pointer.
  // It stays mounted once used, so its leave question outlives the menu.
  const [pointerAt, setPointerAt] = useState<{ x: number; y: number } | null>(null);
  const [pointerOpen, setPointerOpen] = useState(false);
  const action = primaryAction(room.id, actions.deskRoomId);
  const running = actions.sittingIn === room.id;
  const here = peopleHere(room);
  const desk = action === "go";
  const primary: ReactNode = (
    <Button
      size="sm"
      variant={desk ? "secondary" : "primary"}
      busy={running}
      disabled={action !== "go" && (actions.sittingIn !== null || actions.busy)}
      onClick={() => (action === "go" ? actions.onOpen(room.id) : actions.onSit(room.id))}
    >
      {running ? HOME_TEXTS.sittingDown : PRIMARY_LABEL[action]}
    </Button>
  );
  const flipped = card.state.flipped;
  return (
    <article
      ref={article}
      className={cx("home-room-card", desk && "is-desk", flipped && "is-flipped")}
      aria-label={room.name}
      data-room={room.id}
      onPointerEnter={(e) => e.pointerType !== "touch" && card.enter()}
      onPointerLeave={card.leave}
    >
      <div className="home-card-face home-card-front" hidden={flipped} inert={flipped}>
        <div className="home-card-art">
          {/* The picture and its chip lie under the art's button, whose only name is "Who's in …". */}
          <MiniScene room={room} size={CARD_SCENE} drawnArt={drawn?.wideUrl ?? null} />
          <span className={cx("home-chip", here.some((p) => p.pose === "need_hand") && "is-stuck")}>
            {roomChip(room)}
          </span>
          <button
            type="button"
            className="home-art-button ui-focus-ring"
            aria-label={HOME_TEXTS.whosInArt(room.name)}
            onClick={() => card.send("art")}
            onContextMenu={(e) => {
              e.preventDefault();
              const box = e.currentTarget.getBoundingClientRect();
              setPointerAt({ x: e.clientX - box.left, y: e.clientY - box.top });
              setPointerOpen(true);
            }}
          />
          <RoomMenu
            room={actions.menuRoom(room)}
            anyonePresent={actions.anyonePresent(room)}
            friendInvites={actions.friendInvites}
            open={menuOpen}
            onOpenChange={setMenuOpen}
            onInvite={actions.onInvite}
            onMute={actions.onMute}
            onLeave={actions.onLeave}
            trigger={
              <button
                type="button"
                className="home-more ui-focus-ring"
                aria-label={HOME_TEXTS.more(room.name)}
                title={HOME_TEXTS.moreTitle}
              >
                •••
              </button>
            }
          />
          {pointerAt && (
            <RoomMenu
              room={actions.menuRoom(room)}
              anyonePresent={actions.anyonePresent(room)}
              friendInvites={actions.friendInvites}
              align="start"
              open={pointerOpen}
              onOpenChange={setPointerOpen}
              onInvite={actions.onInvite}
              onMute={actions.onMute}
              onLeave={actions.onLeave}
              trigger={<span className="home-pointer-anchor" style={{ left: pointerAt.x, top: pointerAt.y }} />}
            />
          )}
        </div>
        <h3 className="home-room-name">
          <span className="home-room-title">{room.name}</span>
          {desk && <span className="home-desk-tag">{HOME_TEXTS.yourDesk}</span>}
        </h3>
        <Heads people={here} />
        <ul className="home-room-lines">
          {roomCardLine(room, actions.now).map((line) => (
            <li key={line}>{line}</li>
          ))}
        </ul>
        <div className="home-card-actions">
          {primary}
          <Button size="sm" variant="quiet" onClick={() => card.send("whosIn")}>
            {HOME_TEXTS.whosIn}
          </Button>
        </div>
      </div>
      <div className="home-card-face home-card-back" hidden={!flipped} inert={!flipped}>
        <h3 className="home-room-name">
          <span className="home-room-title">{room.name}</span>
          <span className="home-desks">{HOME_TEXTS.desks(here.length, room.seatCount)}</span>
        </h3>
        {here.length === 0 ? (
          <p className="home-card-empty">{HOME_TEXTS.nobodyAtDesk}</p>
        ) : (
          <ul className="home-back-people">
            {here.slice(0, HOME.headsShown).map((p) => {
              const tag = tagOf(p);
              return (
                <li key={p.userId} className="home-back-person">
                  <Head person={p} size={28} />
                  <span className="home-back-text">
                    <span className="home-back-name">
                      {p.name}
                      {tag && (
                        <span className={cx("home-tag", p.pose && `is-${p.pose}`, p.away && "is-away")}>{tag}</span>
                      )}
                    </span>
                    <span className="home-back-line">{lineOf(p)}</span>
                  </span>
                </li>
              );
            })}
            {here.length > HOME.headsShown && (
              <li className="home-back-more">{HOME_TEXTS.moreHere(here.length - HOME.headsShown)}</li>
            )}
          </ul>
        )}
        {notInLine(room, actions.now) && <p className="home-not-in">{notInLine(room, actions.now)}</p>}
        <div className="home-card-actions">
          {primary}
          <Button size="sm" variant="quiet" onClick={() => card.send("back")}>
            {HOME_TEXTS.back}
          </Button>
        </div>
      </div>
    </article>
  );
}
