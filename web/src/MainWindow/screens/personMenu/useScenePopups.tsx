// The room scene's three pop-ups, held for the scene: the person menu, the
// hover card and the room info pop-over. The scene reports pointer moments
// through the hooks it is given; the pop-ups float over the window in a
// layer of their own, placed from the scene's stage on the page.

import { useCallback, useEffect, useRef, useState, useSyncExternalStore, type ReactNode } from "react";
import { createPortal } from "react-dom";
import type { AppCommand, Buddy, FocusSession } from "../../../shared/snapshot";
import { RoomThreadsStore } from "../../../shared/threads/roomThreads";
import type { StatusDiscussion } from "../../../shared/threads/threadsApi";
import type { TodayList } from "../../../shared/today/todayItems";
import type { PersonHint } from "../../people/personSheet";
import { useServices } from "../../root/services";
import type { PersonAnchor } from "../room/RoomScene";
import { focusRunning } from "../room/scenePeople";
import { HoverCard } from "./HoverCard";
import { PersonMenu } from "./PersonMenu";
import type { MenuAnchor } from "./personMenu";
import { RoomInfoPopover } from "./RoomInfoPopover";
import "./scenePopups.css";

export const HOVER_DELAY_MS = 500;

export interface ScenePopupInputs {
  roomId: string | null;
  roomName: string;
  theme: string;
  buddies: readonly Buddy[];
  seated: boolean;
  canPlay: boolean;
  focusing: Readonly<Record<string, FocusSession>>;
  pokeReady: Readonly<Record<string, number>>;
  discussionsRev: number;
  listOf: (userId: string) => TodayList | undefined;
  send: (command: AppCommand) => void;
  onSelect: (userId: string) => void;
}

export interface ScenePopups {
  /** Around the scene: the pop-ups find its stage and buttons inside. */
  hostRef: (el: HTMLDivElement | null) => void;
  sceneProps: {
    onHoverPerson: (userId: string, anchor: PersonAnchor | null) => void;
    onPersonMenu: (userId: string, anchor: PersonAnchor) => void;
    onCloseLayers: () => void;
    onRoomInfo: () => void;
  };
  layer: ReactNode;
}

const NO_DISCUSSIONS: readonly StatusDiscussion[] = [];

function useDiscussions(store: RoomThreadsStore | null): readonly StatusDiscussion[] {
  const subscribe = useCallback((listener: () => void) => store?.subscribe(listener) ?? (() => {}), [store]);
  const read = useCallback(() => store?.discussions ?? NO_DISCUSSIONS, [store]);
  return useSyncExternalStore(subscribe, read, read);
}

export function useScenePopups(input: ScenePopupInputs): ScenePopups {
  const services = useServices();
  const [host, setHost] = useState<HTMLDivElement | null>(null);
  const [menu, setMenu] = useState<{ userId: string; anchor: MenuAnchor } | null>(null);
  const [hover, setHover] = useState<{ userId: string; figure: { x: number; top: number } } | null>(null);
  const [infoOpen, setInfoOpen] = useState(false);
  const hoverTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  // The room's status conversations, for the stuck time and the cheer
  // entry: read from the first menu on, for the life of the scene.
  const [store, setStore] = useState<RoomThreadsStore | null>(null);
  useEffect(() => () => store?.dispose(), [store]);
  useEffect(() => {
    store?.update({ roomId: input.roomId, buddies: input.buddies, discussionsRev: input.discussionsRev });
  });
  const discussions = useDiscussions(store);

  const stage = useCallback(() => host?.querySelector(".room-scene-stage")?.getBoundingClientRect() ?? null, [host]);

  const cancelHover = useCallback(() => {
    if (hoverTimer.current) clearTimeout(hoverTimer.current);
    hoverTimer.current = null;
    setHover(null);
  }, []);
  useEffect(() => cancelHover, [cancelHover]);

  // A press anywhere in the scene cancels a pending hover card and hides a shown one.
  useEffect(() => {
    if (!host) return;
    host.addEventListener("pointerdown", cancelHover);
    return () => host.removeEventListener("pointerdown", cancelHover);
  }, [host, cancelHover]);

  const onHoverPerson = (userId: string, anchor: PersonAnchor | null) => {
    cancelHover();
    if (!anchor) return;
    hoverTimer.current = setTimeout(() => {
      hoverTimer.current = null;
      const figure = host?.querySelector(`.scene-person[data-user="${CSS.escape(userId)}"]`)?.getBoundingClientRect();
      if (figure) setHover({ userId, figure: { x: figure.left + figure.width / 2, top: figure.top } });
    }, HOVER_DELAY_MS);
  };

  const onPersonMenu = (userId: string, anchor: PersonAnchor) => {
    cancelHover();
    const box = stage();
    if (!box) return;
    setInfoOpen(false);
    setStore((held) => held ?? new RoomThreadsStore(services.threads));
    setMenu({ userId, anchor: { x: box.left + anchor.x, y: box.top + anchor.y, bottom: box.top + anchor.fallbackY } });
  };

  const closeLayers = () => {
    cancelHover();
    setMenu(null);
  };

  const person = menu ? input.buddies.find((b) => b.userId === menu.userId && !b.isMe) : undefined;
  const hovered = hover ? input.buddies.find((b) => b.userId === hover.userId) : undefined;
  const button = infoOpen ? (host?.querySelector<HTMLElement>(".room-scene-info") ?? null) : null;

  const layer = createPortal(
    <div className="scene-popups">
      {hover && hovered && <HoverCard person={hovered} figure={hover.figure} list={input.listOf(hover.userId)} />}
      {menu && person && (
        <PersonMenu
          key={`${menu.userId}|${menu.anchor.x}|${menu.anchor.y}`}
          person={person}
          anchor={menu.anchor}
          seated={input.seated}
          canPlay={input.canPlay}
          focusing={focusRunning(input.focusing[person.userId], Date.now())}
          pokeReadyAt={input.pokeReady[person.userId] ?? null}
          discussions={discussions}
          refreshDiscussions={() => store?.refreshDiscussions() ?? Promise.resolve()}
          roomName={input.roomName}
          roomStyle={input.theme as PersonHint["roomStyle"]}
          send={input.send}
          onSelect={input.onSelect}
          onClose={() => setMenu(null)}
        />
      )}
      {infoOpen && input.roomId && (
        <RoomInfoPopover
          roomId={input.roomId}
          roomName={input.roomName}
          othersInRoom={input.buddies.some((b) => !b.isMe)}
          button={button}
          onClose={() => setInfoOpen(false)}
        />
      )}
    </div>,
    document.body,
  );

  return {
    hostRef: setHost,
    sceneProps: {
      onHoverPerson,
      onPersonMenu,
      onCloseLayers: closeLayers,
      onRoomInfo: () => {
        setMenu(null);
        setInfoOpen((open) => !open);
      },
    },
    layer,
  };
}
