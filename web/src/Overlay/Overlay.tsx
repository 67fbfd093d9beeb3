// The overlay window's view: follows the snapshot, decides whether to show,
// lays itself out, tells the native side its size and click-through shape,
// and turns pointer input into pop-ups, window drags, zoom and commands.

import { useCallback, useEffect, useMemo, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import { raisePageEvent } from "../shared/pageEvents";
import { shell } from "../shared/shell";
import { useDismiss } from "../shared/dismissStack";
import { ViewLayers } from "../shared/viewLayers";
import { activeSession, minutesLeftRounded, msLeft } from "../shared/focus";
import { useNotifyPrefs } from "../shared/notify/notifyPrefs";
import { useQuietHours } from "../shared/notify/quietHours";
import {
  alignFromCorner,
  dockFromCorner,
  normaliseSize,
  normaliseStyle,
  type LayoutHit,
  type PanelKind,
} from "../shared/overlayLayout";
import type { AppCommand, OverlaySize, ViewSnapshot } from "../shared/snapshot";
import { useSend, useSnapshotSlice } from "../shared/snapshotSlice";
import { displayName } from "../shared/statusWords";
import { currentItem } from "../shared/today/todayItems";
import type { TodayStore } from "../shared/today/todayStore";
import { clickOutcome } from "./clickDispatch";
import {
  BuddyCard,
  ListCard,
  MiniChat,
  OverlayMenu,
  OverlayTooltip,
  OverlayWidget,
  QuickReply,
  Stage,
} from "./lazyParts";
import { listCardHeight } from "./listCardSize";
import { menuHeight, menuItems, type MenuItemId, type MenuState } from "./menuItems";
import { useCorner, useLayoutReport, useNativeHover } from "./nativeLayout";
import { anyOpen, CLOSED, openCard, type PopupState } from "./popups";
import { usePressDrag } from "./pressDrag";
import { useReducedMotion } from "./reducedMotion";
import { renderChain } from "./renderChain";
import { Toast } from "./parts/ChatNotice";
import { deskBubble } from "../shared/overlayWidget/deskBubble";
import { mainShowsSameRoom, useMainRoom } from "./parts/mainRoomSync";
import { miniChatHeight, miniChatLines } from "./parts/miniChatSize";
import { OverlayFlags } from "./parts/OverlayFlags";
import { pokeCueText, usePokeCue } from "./parts/pokeCue";
import { GripBadge } from "./parts/UnreadBadges";
import { badgeSplit, chatNotice, noticeMode, unreadModel } from "./parts/unread";
import { useQuickActions } from "./parts/useQuickActions";
import { usePulses } from "./motion/usePulses";
import { CHROME_LINGER_MS, MOTION_VARIABLES, POPUP_AUTO_CLOSE_MS, TOAST_MS } from "./timing";
import { overlayToday, useTodayVersion } from "./todayLists";
import { OVERLAY_UPDATES, useUpdateReady, type UpdateSource } from "./updateFlag";
import { visibleBuddies, overlayVisible } from "./visibility";
import { useZoom, type ZoomGeometry } from "./zoomState";
import "./overlay.css";

const PANEL_KINDS: ReadonlySet<string> = new Set<PanelKind>(["card", "menu", "toast", "quick", "chat"]);
const OFFLINE_STATES: ReadonlySet<string> = new Set(["CLOSED", "CHANNEL_ERROR", "TIMED_OUT"]);

export { OFFLINE_TEXT, UPDATE_FLAG_TEXT } from "./parts/OverlayFlags";

export interface OverlayProps {
  /** The window's self-update state; the overlay follows the main window's by default. */
  update?: UpdateSource;
  today?: TodayStore;
}

/** Everything the overlay draws from; other fields changing do not re-render it. */
const OVERLAY_FIELDS = [
  "auth",
  "me",
  "room",
  "buddies",
  "mySeat",
  "myPose",
  "holdsDesk",
  "needsCheckIn",
  "busy",
  "connection",
  "chat",
  "myFocus",
  "focusing",
  "plays",
  "pokeReady",
  "cheeredUsers",
  "overlayResult",
  "overlaySize",
  "overlayLayout",
  "overlayStyle",
  "overlayHidden",
  "overlayShowMe",
] as const satisfies readonly (keyof ViewSnapshot)[];

type OverlayFields = Pick<ViewSnapshot, (typeof OVERLAY_FIELDS)[number]>;

function overlaySlice(s: ViewSnapshot): OverlayFields {
  return Object.fromEntries(OVERLAY_FIELDS.map((field) => [field, s[field]])) as OverlayFields;
}

export function Overlay({ update = OVERLAY_UPDATES, today = overlayToday() }: OverlayProps) {
  const snapshot = useSnapshotSlice(overlaySlice);
  const mainRoom = useMainRoom();
  const [notifyPrefs] = useNotifyPrefs();
  const quietHours = useQuietHours();
  useTodayVersion(today);
  const updateReady = useUpdateReady(update);
  const reducedMotion = useReducedMotion();
  const style = normaliseStyle(snapshot.overlayStyle);
  const size = normaliseSize(snapshot.overlaySize);
  const [corner, setCorner] = useCorner(style);
  const align = alignFromCorner(corner);
  const dock = dockFromCorner(corner);

  const { buddies, overlayShowMe } = snapshot;
  const shown = useMemo(() => visibleBuddies({ buddies, overlayShowMe }), [buddies, overlayShowMe]);
  const visible = overlayVisible(snapshot, shown, mainShowsSameRoom(mainRoom, snapshot.room?.id));

  const [popups, setPopups] = useState<PopupState>(CLOSED);
  const [hovered, setHovered] = useState<number | null>(null);
  const [pressed, setPressed] = useState<number | null>(null);
  const [toast, setToast] = useState<{ id: number; text: string } | null>(null);
  const [chromeLinger, setChromeLinger] = useState(false);
  const [dismissedLine, setDismissedLine] = useState<string | null>(null);

  const geometry = useRef<ZoomGeometry>({ base: { width: 1, height: 1 }, align, dock });
  const zoomControl = useZoom(size, geometry);

  const barStyle = style === "bar" || style === "stack" ? style : null;
  const bar = barStyle !== null;
  const myCurrent = currentItem(today.mine());
  const focusRunning = activeSession(snapshot.myFocus ?? null, Date.now()) !== null;
  const chat = snapshot.chat;
  const unread = chat.roomId && !chat.muted ? Math.max(0, chat.unread) : 0;
  const menuState: MenuState = {
    updateReady,
    unread,
    myPose: snapshot.myPose,
    mySeat: snapshot.mySeat,
    busy: snapshot.busy,
  };
  const livePopups = visible ? popups : CLOSED;

  const now = Date.now();
  const unreadNow = unreadModel(snapshot);
  const mode = noticeMode({ enabled: notifyPrefs.enabled, quiet: quietHours, now, focusing: focusRunning });
  const miniChatOpen = livePopups.miniChat !== null;
  const notice = chatNotice(unreadNow, mode, miniChatOpen, dismissedLine);
  const noticeIndex = notice ? shown.findIndex((b) => b.userId === notice.authorId) : -1;
  const badges = badgeSplit(
    unreadNow,
    mode,
    shown.map((b) => b.userId),
    miniChatOpen,
  );
  const pulses = usePulses({ signedIn: snapshot.auth === "signed_in", buddies: shown, notice, reducedMotion });
  // Plays count only from the first signed-in snapshot on, so the ones already
  // there then never show a cue.
  const poke = usePokeCue(snapshot.auth === "signed_in" ? snapshot.plays : undefined, snapshot.me?.userId ?? null);
  const pokerName = poke.cue
    ? displayName({ name: shown.find((b) => b.userId === poke.cue!.from)?.name ?? "", isMe: false })
    : null;

  const quick = useQuickActions({
    result: snapshot.overlayResult,
    cheeredUsers: snapshot.cheeredUsers,
    pokeReady: snapshot.pokeReady,
    openUserId: livePopups.card,
    onClose: () => setPopups(CLOSED),
    onToast: (text) => setToast({ id: Date.now(), text }),
  });
  const focusMinutesOf = (userId: string): number | null => {
    const session = activeSession(snapshot.focusing?.[userId] ?? null, now);
    const left = session ? msLeft(session, now) : null;
    return left === null ? null : minutesLeftRounded(left);
  };
  // Whatever closes the pop-ups drops the reply with them, so a half-written
  // one neither keeps the keyboard nor comes back as "Sent" on the next open.
  const closeReply = quick.closeReply;
  const closeAll = useCallback(() => {
    closeReply();
    setPopups(CLOSED);
  }, [closeReply]);
  const replyOpen = quick.reply !== null && quick.reply.userId === livePopups.card && quick.reply.surface === "card";

  const chain = renderChain({
    shown,
    size,
    quiet: snapshot.overlayLayout === "quiet",
    align,
    dock,
    style,
    roomName: snapshot.room?.name ?? null,
    notice: notice ? { buddyIndex: noticeIndex >= 0 ? noticeIndex : null, text: notice.text } : null,
    selfActions: { focus: true, help: myCurrent !== undefined },
    zoom: zoomControl.zoom,
    popups: livePopups,
    toast: visible && toast !== null,
    replyOpen,
    listCardHeight: (userId) => {
      const buddy = shown.find((b) => b.userId === userId);
      return listCardHeight(buddy?.isMe ? today.mine() : today.of(userId), popups.askId !== null);
    },
    menuHeight: menuHeight(menuState),
    miniChatHeight: miniChatHeight(miniChatLines(chat.items)),
    resizing: zoomControl.resizing,
    visible,
  });
  geometry.current = { base: chain.layout, align, dock };
  const { placed } = chain;
  const hoveredBuddy = (index: number | null): number | null => {
    const h = index === null ? undefined : placed.hits[index];
    return h && h.kind === "item" ? h.buddyIndex : null;
  };

  useLayoutReport(
    { key: chain.key, width: placed.width, height: placed.height, rects: chain.rects, visible, style },
    setCorner,
  );
  useNativeHover(setHovered);

  // Hidden, the overlay forgets its pop-ups.
  useEffect(() => {
    if (visible) return;
    closeAll();
    setToast(null);
    setHovered(null);
    setPressed(null);
  }, [visible, closeAll]);

  // A card or menu left alone closes by itself, unless the user is writing into it.
  const cardOrMenu = livePopups.card !== null || livePopups.menu;
  useEffect(() => {
    if (!cardOrMenu || hovered !== null || popups.askId !== null || quick.holdsPopup) return;
    const timer = setTimeout(closeAll, POPUP_AUTO_CLOSE_MS);
    return () => clearTimeout(timer);
  }, [cardOrMenu, hovered, popups.askId, quick.holdsPopup, closeAll]);

  useEffect(() => {
    if (!toast) return;
    const timer = setTimeout(() => setToast(null), TOAST_MS);
    return () => clearTimeout(timer);
  }, [toast]);

  useDismiss(anyOpen(livePopups), closeAll, { ignore: ".overlay-hit, .overlay-panel" });

  const chromeActive = hovered !== null || zoomControl.resizing;
  useEffect(() => {
    if (chromeActive) {
      setChromeLinger(true);
      return;
    }
    const timer = setTimeout(() => setChromeLinger(false), CHROME_LINGER_MS);
    return () => clearTimeout(timer);
  }, [chromeActive]);
  const chrome = chromeActive || chromeLinger || anyOpen(livePopups);

  useEffect(() => {
    const release = () => setPressed(null);
    window.addEventListener("pointerup", release);
    return () => window.removeEventListener("pointerup", release);
  }, []);

  const drag = usePressDrag(() => setPressed(null));

  const root = useRef<HTMLDivElement>(null);
  const onWheel = zoomControl.onWheel;
  useEffect(() => {
    const element = root.current;
    if (!element) return;
    // Not passive: a Ctrl-wheel zooms the overlay, not the page.
    element.addEventListener("wheel", onWheel, { passive: false });
    return () => element.removeEventListener("wheel", onWheel);
  }, [onWheel, visible]);

  const sendToEngine = useSend();
  const send = useCallback((command: AppCommand) => sendToEngine(command), [sendToEngine]);

  const resetZoomAndSize = (next: OverlaySize) => {
    zoomControl.setZoom(1);
    send({ type: "set_overlay_size", size: next });
  };

  const onClickHit = (hit: LayoutHit) => {
    if (drag.takeSuppressedClick()) return;
    const outcome = clickOutcome(hit, {
      style,
      popups: livePopups,
      buddies: shown,
      focusRunning,
      myCurrentItem: myCurrent,
      notice: notice ? { lineId: notice.lineId, authorId: notice.authorId } : null,
    });
    if (hit.kind !== "grip") quick.closeReply();
    setPopups(outcome.popups);
    if (outcome.dismissNotice) setDismissedLine(outcome.dismissNotice);
    if (outcome.clearHelp) void today.clearHelp(outcome.clearHelp);
    for (const command of outcome.commands) send(command);
  };

  const onPointerEnter = (hit: LayoutHit, index: number) => {
    setHovered(index);
    if (style === "bar" && hit.kind === "item" && !livePopups.pinned) {
      const buddy = shown[hit.buddyIndex];
      if (buddy) setPopups(openCard(buddy.userId, false));
    }
  };

  const onPointerDown = (event: ReactPointerEvent, hit: LayoutHit, index: number) => {
    if (event.button !== 0) return;
    setPressed(index);
    if (hit.kind === "chevron") {
      event.preventDefault();
      raisePageEvent("qm-overlay-resize-start", { x: event.screenX, y: event.screenY });
      setPopups(CLOSED);
      return;
    }
    drag.press(event.clientX, event.clientY);
  };

  const onMenuItem = (id: Exclude<MenuItemId, "div-look" | "div-widget" | "size" | "style">) => {
    setPopups(CLOSED);
    switch (id) {
      case "update":
        update.restart();
        return;
      case "open_chat":
        return send({ type: "open_chat" });
      case "status":
        return send({ type: "open_status" });
      case "hand":
        return send(
          snapshot.myPose === "need_hand" && !snapshot.needsCheckIn
            ? { type: "lower_hand" }
            : { type: "open_status", pose: "need_hand" },
        );
      case "stand":
        return send({ type: "open_stand_confirm" });
      case "reset":
        void shell.resetOverlayPosition();
        return;
      case "hide":
        return send({ type: "set_overlay_hidden", hidden: true });
      case "open":
        void shell.showMain();
        return;
    }
  };

  if (!visible)
    return (
      <ViewLayers>
        <div ref={root} data-testid="overlay-view" className="overlay-view is-hidden" />
      </ViewLayers>
    );

  const grip = placed.grip;
  const menuPanel = placed.panels.find((p) => p.kind === "menu");
  const offline = OFFLINE_STATES.has(snapshot.connection);

  return (
    <ViewLayers>
      <div
        ref={root}
        data-testid="overlay-view"
        role="region"
        aria-label="Rarederuza"
        className={`overlay-view is-${style}${chrome ? " has-chrome" : ""}${reducedMotion ? " reduced-motion" : ""}`}
        data-corner={corner}
        style={{ ...MOTION_VARIABLES, width: placed.width, height: placed.height }}
      >
        <Stage
          layout={chain.layout}
          at={placed.box}
          zoom={chain.zoom}
          shown={shown}
          stageKey={`${size}|${style}`}
          align={align}
          quiet={snapshot.overlayLayout === "quiet"}
          notice={notice}
          senderBadges={badges.senderBadges}
          pulses={pulses}
          figures={{
            cueFor: (userId) => (poke.cue && poke.cue.from === userId && pokerName ? pokeCueText(pokerName) : null),
            flinchId: poke.flinch,
            hoveredBuddy: hoveredBuddy(hovered),
            pressedBuddy: hoveredBuddy(pressed),
            reducedMotion,
            bubbleFor: (buddy) =>
              deskBubble(buddy, buddy.isMe ? today.mine() : today.of(buddy.userId), focusMinutesOf(buddy.userId)),
          }}
          widget={
            barStyle && (
              <OverlayWidget
                layout={chain.layout}
                buddies={shown}
                dock={dock}
                align={align}
                hovered={hovered}
                myFocus={activeSession(snapshot.myFocus ?? null, now)}
                style={barStyle}
                panelOpen={placed.panels.length > 0}
                today={today}
              />
            )
          }
        />
        {!bar && chrome && (
          <div
            className="overlay-grip"
            aria-hidden
            style={{ left: grip.x, top: grip.y, width: grip.w, height: grip.h }}
          />
        )}
        <GripBadge
          grip={grip}
          count={badges.gripCount}
          more={badges.gripCount < unreadNow.total}
          roomName={snapshot.room?.name}
          mode={mode}
        />
        <OverlayFlags grip={grip} windowWidth={placed.width} offline={offline} updateReady={updateReady} />
        {placed.chevron && chrome && (
          <div
            className="overlay-chevron"
            aria-hidden
            style={{ left: placed.chevron.x, top: placed.chevron.y, width: placed.chevron.w, height: placed.chevron.h }}
          />
        )}
        {placed.hits.map((hit, index) => {
          if (PANEL_KINDS.has(hit.kind)) return null;
          const r = chain.rects[index]!;
          return (
            <div
              key={index}
              className={`overlay-hit is-${hit.kind}${pressed === index ? " is-pressed" : ""}`}
              data-hit={hit.kind}
              data-index={index}
              data-user-id={"buddyIndex" in hit ? shown[hit.buddyIndex]?.userId : undefined}
              style={{ left: r.x, top: r.y, width: r.w, height: r.h, zIndex: 100 + placed.hits.length - index }}
              onPointerEnter={() => onPointerEnter(hit, index)}
              onPointerLeave={() => {
                setHovered(null);
                setPressed(null);
              }}
              onContextMenu={(event) => {
                event.preventDefault();
                setPopups({ ...CLOSED, menu: true });
              }}
              onDoubleClick={hit.kind === "chevron" ? () => resetZoomAndSize(size) : undefined}
              onPointerDown={(event) => onPointerDown(event, hit, index)}
              onClick={() => onClickHit(hit)}
            />
          );
        })}
        <OverlayTooltip
          hit={!anyOpen(livePopups) && toast === null && hovered !== null ? (placed.hits[hovered] ?? null) : null}
          placed={placed}
          style={style}
          dock={dock}
          align={align}
          zoom={chain.zoom}
          shown={shown}
          now={now}
        />
        {placed.panels.map((panel) => {
          if (panel.kind === "menu") return null;
          const buddy = shown.find((b) => b.userId === livePopups.card);
          const r = panel.rect;
          return (
            <div
              key={panel.kind}
              className={`overlay-panel is-${panel.kind}`}
              data-panel={panel.kind}
              style={{ left: r.x, top: r.y, width: r.w, height: r.h }}
            >
              {panel.kind === "toast" && toast && <Toast text={toast.text} />}
              {panel.kind === "card" && !bar && buddy && (
                <BuddyCard
                  buddy={buddy}
                  context={{
                    holdsDesk: snapshot.holdsDesk === true,
                    mySeat: snapshot.mySeat,
                    iFocus: focusRunning,
                    quiet: snapshot.overlayLayout === "quiet",
                    now,
                  }}
                  focusMinutesLeft={focusMinutesOf(buddy.userId)}
                  cheeredUsers={snapshot.cheeredUsers}
                  actions={quick}
                  onClose={closeAll}
                  onOpenPerson={(userId, view) => send({ type: "open_person", userId, view })}
                  onJoinFocus={(userId) => {
                    setPopups(CLOSED);
                    send({ type: "join_focus", userId });
                  }}
                />
              )}
              {panel.kind === "card" && bar && buddy && (
                <ListCard
                  buddy={buddy}
                  list={buddy.isMe ? today.mine() : today.of(buddy.userId)}
                  askId={livePopups.askId}
                  onAsk={(id) => setPopups((p) => ({ ...p, askId: id, pinned: true }))}
                  onClose={closeAll}
                  onOpenPerson={(userId, view) => send({ type: "open_person", userId, view })}
                  today={today}
                />
              )}
              {panel.kind === "quick" && buddy && livePopups.quickTarget && (
                <QuickReply
                  buddy={buddy}
                  target={livePopups.quickTarget}
                  holdsDesk={snapshot.holdsDesk === true}
                  dock={dock}
                  panel={panel}
                  focusMinutesLeft={focusMinutesOf(buddy.userId)}
                  actions={quick}
                  onClose={closeAll}
                />
              )}
              {panel.kind === "chat" && livePopups.miniChat && (
                <MiniChat
                  chat={chat}
                  myId={snapshot.me?.userId ?? chat.meId}
                  replyTo={livePopups.miniChat}
                  actions={quick}
                  onClose={closeAll}
                />
              )}
            </div>
          );
        })}
        {menuPanel && (
          <OverlayMenu
            rect={menuPanel.rect}
            items={menuItems(menuState)}
            size={size}
            style={style}
            onItem={onMenuItem}
            onSize={resetZoomAndSize}
            onStyle={(next) => send({ type: "set_overlay_style", style: next })}
          />
        )}
      </div>
    </ViewLayers>
  );
}
