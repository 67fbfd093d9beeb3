// The room page: the stage with the desk toolbar under it and the side
// column beside it, below it, or alone ("max"), with the splitter between
// them. The page is built afresh for each room.

import { useEffect, useRef, useState, type ComponentType } from "react";
import { useDismiss } from "../../../shared/dismissStack";
import { usePageEvent, type NotifyOpenDetail } from "../../../shared/pageEvents";
import { isWindowFocused, onWindowFocus, setChatVisible } from "../../../shared/notify/windowFocus";
import type { AppCommand, ViewSnapshot } from "../../../shared/snapshot";
import { useSend, useSnapshotSlice } from "../../../shared/snapshotSlice";
import { STAGE_SLOT_ATTRIBUTE } from "../../../shared/todayEditor/ListDialog";
import { RoomThreadsStore } from "../../../shared/threads/roomThreads";
import { useRoomThreads } from "../../../shared/threads/useRoomThreads";
import { Button } from "../../../ui/Button";
import { cx } from "../../../ui/classNames";
import { VisuallyHidden } from "../../../ui/Layout";
import { InlineError } from "../../../ui/States";
import type { FrameControls } from "../../frame/frameControls";
import { HISTORY_ROUTE, IDEAS_ROUTE, tabRoute } from "../../frame/mainRoute";
import { useServices } from "../../root/services";
import { flashChatLine } from "../chat/flashChatLine";
import { PetPrompt } from "../homeCards/HomeCards";
import { PlanTimeButton } from "../invite/PlanTimeButton";
import { requestPetPicker } from "../profilePanel/petPickerRequest";
import { RoomScenePlace } from "../room/RoomScenePlace";
import { EmptyStage } from "../room/controls/EmptyStage";
import { SceneMenu } from "../room/controls/RoomActions";
import { SitDown } from "../room/controls/SitDown";
import { StageBanners } from "../room/controls/StageBanners";
import { StandConfirmDialog } from "../room/controls/StandConfirm";
import { useMayDecorate } from "../room/controls/useMayDecorate";
import type { SideTab } from "../roomSide/SideColumn";
import { DeskBar, type ShowToast } from "./DeskBar";
import { deskBarShows } from "./deskBar";
import {
  SIDE_WIDTH_DEFAULT,
  SIDE_WIDTH_MIN,
  STAGE_HEIGHT_DEFAULT,
  STAGE_HEIGHT_MIN,
  sideWidthMax,
  type LayoutMode,
} from "./layoutRules";
import { notifyIsHere, openNotification } from "./notifyOpen";
import { PageSide } from "./PageSide";
import { PAGE_TEXTS } from "./roomPageTexts";
import { Splitter } from "./Splitter";
import { useRoomLayout } from "./useRoomLayout";
import { openChatIn } from "./SideCards";
import "../room/controls/roomControls.css";
import "./roomPage.css";

function pageSlice(s: ViewSnapshot) {
  return {
    roomId: s.room?.id ?? null,
    roomName: s.room?.name ?? null,
    opening: !s.room && (s.rooms?.length ?? 0) > 0,
    buddies: s.buddies,
    discussionsRev: s.discussionsRev ?? 0,
    unread: s.chat.unread,
    error: s.error,
    deskShown: deskBarShows(s),
  };
}

export interface RoomPageProps {
  frame: FrameControls;
  /** A clicked notification the frame kept for this page. */
  notifyOpen: NotifyOpenDetail | null;
  toast: ShowToast;
  /** The room music button, for the scene's corner. */
  music?: ComponentType | null;
}

export function RoomPage(props: RoomPageProps) {
  const { roomId } = useSnapshotSlice(pageSlice);
  return <RoomPageBody key={roomId ?? "none"} {...props} />;
}

function RoomPageBody({ frame, notifyOpen, toast, music }: RoomPageProps) {
  const services = useServices();
  const send = useSend();
  const s = useSnapshotSlice(pageSlice);
  const hasRoom = s.roomId !== null;
  const page = useRef<HTMLDivElement>(null);
  const layout = useRoomLayout(hasRoom, page);
  const { mode, narrow, collapsed } = layout;
  const mayDecorate = useMayDecorate();

  const [threads] = useState(() => new RoomThreadsStore(services.threads));
  useEffect(() => () => threads.dispose(), [threads]);
  useEffect(() => {
    threads.update({ roomId: s.roomId, buddies: s.buddies, discussionsRev: s.discussionsRev });
  });
  const { view } = useRoomThreads(threads);
  const conversationOpen = view !== null;
  const [tab, setTab] = useState<SideTab>("chat");
  const [focusPerson, setFocusPerson] = useState<string | null>(null);

  // Escape leaves the chat-only layout, as it closes any other top layer.
  useDismiss(mode === "max", layout.restore, { ignore: "*" });

  const openChat = () => {
    layout.setCollapsed(false);
    setTab("chat");
    threads.close();
  };
  usePageEvent("qm:open-chat", openChat);

  const seeList = (userId: string) => {
    if (collapsed) layout.setCollapsed(false);
    setTab("room");
    // The tab's lists are drawn first, then the person is brought into view.
    setFocusPerson(null);
    setTimeout(() => setFocusPerson(userId), 0);
  };

  useChatView(hasRoom && !conversationOpen && tab === "chat" && !collapsed, send);

  const notify = (detail: NotifyOpenDetail) =>
    openNotification(detail, {
      send,
      selectPerson: (userId) => frame.selectPerson(userId),
      openStuck: (userId) => {
        layout.setCollapsed(false);
        setTab("chat");
        threads.openStuck(userId);
      },
      openStatus: (userId) => {
        layout.setCollapsed(false);
        threads.openStatus(userId, null, false);
      },
      openChat,
      threadOwner: (threadId) => threads.threads.find((t) => t.id === threadId)?.userId ?? null,
      showLine: flashChatLine,
      later: (run, ms) => void setTimeout(run, ms),
    });
  // A notification about this room, clicked while the page is open.
  usePageEvent("rarederuza:notify-open", (detail) => {
    if (detail.kind !== "sits" && s.roomId && notifyIsHere(detail, s.roomId)) notify(detail);
  });
  // One the frame kept while it opened the page or switched the room.
  useEffect(() => {
    if (!notifyOpen || !notifyIsHere(notifyOpen, s.roomId)) return;
    frame.takeNotifyOpen();
    notify(notifyOpen);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [notifyOpen, s.roomId]);

  if (s.opening)
    return (
      <div className="room-page is-opening" role="status" aria-busy="true" aria-label={PAGE_TEXTS.page}>
        <VisuallyHidden>
          <h1>{PAGE_TEXTS.opening}</h1>
        </VisuallyHidden>
        <div className="room-page-skeleton" />
      </div>
    );

  const sideShown = !collapsed;
  const stageShown = mode !== "max";
  const splitShown = hasRoom && !narrow && !collapsed && mode !== "max";
  // Beside the room the column keeps its width; without the splitter (narrow, or no room) a gap stands in for it.
  const style =
    mode === "side" && sideShown
      ? splitShown
        ? { gridTemplateColumns: `minmax(0, 1fr) auto ${layout.sideWidth}px` }
        : { gridTemplateColumns: `minmax(0, 1fr) ${layout.sideWidth}px`, columnGap: "var(--space-16)" }
      : mode === "below" && sideShown
        ? { gridTemplateRows: `${layout.stageHeight}px auto minmax(200px, 1fr)` }
        : undefined;

  return (
    <div
      ref={page}
      className={cx("room-page", `is-${mode}`, narrow && "is-narrow", collapsed && "is-collapsed")}
      data-layout={mode}
      style={style}
    >
      {/* The scene shows the room's name; the page's heading names it for assistive technology, in every layout. */}
      {s.roomName !== null && (
        <VisuallyHidden>
          <h1>{s.roomName}</h1>
        </VisuallyHidden>
      )}
      {stageShown && (
        <div className="room-page-main">
          {hasRoom ? (
            <RoomStageSlot
              onSeeList={seeList}
              layout={layout}
              music={music ?? null}
              mayDecorate={mayDecorate}
              onPickPet={() => {
                requestPetPicker();
                frame.go(tabRoute("settings"));
              }}
            />
          ) : (
            <NoRoomStage frame={frame} />
          )}
          {hasRoom && <DeskBar toast={toast} narrow={narrow} mayDecorate={mayDecorate} />}
          {/* The desk toolbar carries the error; out of a desk it would go unsaid. */}
          {(!hasRoom || !s.deskShown) && s.error && <InlineError>{s.error}</InlineError>}
          {collapsed && (
            <Button className="room-page-chat-button" size="sm" onClick={() => layout.setCollapsed(false)}>
              {PAGE_TEXTS.chat}
              {s.unread > 0 && (
                <>
                  {" "}
                  <span className="room-page-badge">{PAGE_TEXTS.chatUnread(s.unread)}</span>
                </>
              )}
            </Button>
          )}
        </div>
      )}
      {splitShown &&
        (mode === "side" ? (
          <Splitter
            orientation="vertical"
            label={PAGE_TEXTS.resizeColumn}
            value={layout.sideWidth}
            min={SIDE_WIDTH_MIN}
            max={sideWidthMax(layout.pageWidth)}
            growsBackward
            onDrag={(w) => layout.setSideWidth(w, false)}
            onDragEnd={(w) => layout.setSideWidth(w, true)}
            onStep={(w) => layout.setSideWidth(w, true)}
            onReset={() => layout.setSideWidth(SIDE_WIDTH_DEFAULT, true)}
          />
        ) : (
          <Splitter
            orientation="horizontal"
            label={PAGE_TEXTS.resizeStage}
            value={layout.stageHeight}
            min={STAGE_HEIGHT_MIN}
            max={Math.max(STAGE_HEIGHT_MIN, (layout.pageHeight ?? STAGE_HEIGHT_DEFAULT) - 216)}
            growsBackward={false}
            onDrag={layout.setStageHeight}
            onDragEnd={layout.setStageHeight}
            onStep={layout.setStageHeight}
            onReset={() => layout.setStageHeight(STAGE_HEIGHT_DEFAULT)}
          />
        ))}
      {sideShown && (
        <PageSide
          mode={mode}
          narrow={narrow}
          threads={threads}
          conversationOpen={conversationOpen}
          tab={tab}
          onTab={setTab}
          focusPerson={focusPerson}
          choose={layout.choose}
          restore={layout.restore}
          onHide={() => layout.setCollapsed(true)}
          openHistory={() => frame.go(HISTORY_ROUTE)}
          openIdeas={() => frame.go(IDEAS_ROUTE)}
          openFeedback={(kind) => frame.openFeedback({ kind, from: "room" })}
          forYou={{
            openStuck: (item) => {
              if (!item.actorId) return;
              frame.selectPerson(item.actorId);
              setTab("chat");
              threads.openStuck(item.actorId);
            },
            openChatOf: (item) => openChatIn(item, s.roomId, (id) => send({ type: "switch_room", roomId: id })),
            openIdeas: () => frame.go(IDEAS_ROUTE),
          }}
        />
      )}
      <StandConfirmDialog />
    </div>
  );
}

function myBuddySlice(s: ViewSnapshot) {
  const me = s.buddies.find((b) => b.isMe);
  return me ? { userId: me.userId, hasPet: me.pet !== null } : null;
}

function RoomStageSlot({
  onSeeList,
  layout,
  music,
  mayDecorate,
  onPickPet,
}: {
  onSeeList: (userId: string) => void;
  layout: { mode: LayoutMode; narrow: boolean; choose: (mode: LayoutMode) => void };
  music: ComponentType | null;
  mayDecorate: boolean;
  onPickPet: () => void;
}) {
  const stage = useRef<HTMLDivElement>(null);
  // The pet prompt is about the user's own buddy, so it waits for them at a desk.
  const myBuddy = useSnapshotSlice(myBuddySlice);
  // Switching is between beside and below; a narrow window has only beside.
  const switchLayout = layout.narrow ? undefined : () => layout.choose(layout.mode === "below" ? "side" : "below");
  return (
    <div className="room-page-stage">
      <StageBanners />
      <div className="room-page-stage-frame room-stage-frame" ref={stage} {...{ [STAGE_SLOT_ATTRIBUTE]: "" }}>
        <RoomScenePlace
          menu={<SceneMenu onSwitchLayout={switchLayout} music={music} />}
          mayDecorate={mayDecorate}
          onSeeList={onSeeList}
        />
        <SitDown frame={stage} />
      </div>
      {myBuddy && <PetPrompt userId={myBuddy.userId} hasPet={myBuddy.hasPet} onPickPet={onPickPet} />}
    </div>
  );
}

function NoRoomStage({ frame }: { frame: FrameControls }) {
  return (
    <div className="room-page-stage">
      <EmptyStage>
        <div className="room-page-empty">
          <h1 className="room-page-empty-title">{PAGE_TEXTS.findRoom}</h1>
          <p className="room-page-empty-line">{PAGE_TEXTS.findRoomLine}</p>
          <div className="room-page-empty-actions">
            <Button variant="primary" onClick={() => frame.openAddRoom("code")}>
              {PAGE_TEXTS.joinWithCode}
            </Button>
            <Button onClick={() => frame.openAddRoom("new")}>{PAGE_TEXTS.startRoom}</Button>
            <Button variant="quiet" onClick={() => frame.go({ tab: "explore" })}>
              {PAGE_TEXTS.exploreRooms}
            </Button>
          </div>
          <PlanTimeButton />
        </div>
      </EmptyStage>
    </div>
  );
}

/**
 * Tells the notification rules whether the room chat shows, and the engine
 * whether it shows in a focused window (`chat_view`) each time that changes,
 * and that it no longer does when the page goes.
 */
function useChatView(showing: boolean, send: (command: AppCommand) => void): void {
  const [focused, setFocused] = useState(isWindowFocused);
  useEffect(() => onWindowFocus(setFocused), []);
  useEffect(() => {
    setChatVisible(showing);
    return () => setChatVisible(false);
  }, [showing]);
  const visible = showing && focused;
  const sent = useRef<boolean | null>(null);
  useEffect(() => {
    if (sent.current === visible) return;
    sent.current = visible;
    send({ type: "chat_view", visible });
  }, [visible, send]);
  useEffect(() => () => send({ type: "chat_view", visible: false }), [send]);
}
