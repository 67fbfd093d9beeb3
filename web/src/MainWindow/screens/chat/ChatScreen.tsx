// The room chat panel: the strip of stuck people, the room's messages with
// their status lines, and the text box. It changes nothing itself: every
// change is a command to the engine, except the cheer on a status line,
// which goes to the status discussions directly.

import { useMemo, useRef, useState } from "react";
import { useHiddenAuthors } from "../../../shared/hiddenAuthors";
import { raisePageEvent, usePageEvent } from "../../../shared/pageEvents";
import { useWakeClock } from "../../../shared/sharedClock";
import type { ViewSnapshot } from "../../../shared/snapshot";
import { useSend, useSnapshotSlice } from "../../../shared/snapshotSlice";
import type { RoomThreadsStore } from "../../../shared/threads/roomThreads";
import { useRoomThreads } from "../../../shared/threads/useRoomThreads";
import { Button } from "../../../ui/Button";
import { Skeleton } from "../../../ui/Spinner";
import { EmptyState } from "../../../ui/States";
import { CHAT_PREFILL_EVENT } from "../../chat/prefillChat";
import type { DeskHold } from "../../chat/deskHold";
import { MessageMenu, type MenuAnchor } from "../../chat/MessageMenu";
import { openPerson } from "../../people/personSheet";
import { useServices } from "../../root/services";
import { ChatComposer, focusAtEnd } from "./ChatComposer";
import { ChatRow, type RowHandlers } from "./ChatRows";
import { CHAT_TEXTS } from "./chatTexts";
import { chatView, type DrawnLine, type OpenTarget } from "./chatView";
import { CHAT_LIST_ATTR } from "./flashChatLine";
import { StuckStrip } from "./StuckStrip";
import { useChatScroll } from "./useChatScroll";
import { useCheers } from "./useCheers";
import "./ChatScreen.css";

export interface ChatScreenProps {
  roomName: string;
  desk: DeskHold;
  threads: RoomThreadsStore;
  stuckExpanded: boolean;
  onStuckExpanded: (open: boolean) => void;
}

const chatSlice = (s: ViewSnapshot) => ({ chat: s.chat, busy: s.busy, buddies: s.buddies });

interface OpenMenu {
  messageId: string;
  authorId: string;
  name: string | null;
  anchor: MenuAnchor;
}

export function ChatScreen({ roomName, desk, threads, stuckExpanded, onStuckExpanded }: ChatScreenProps) {
  const { chat, busy, buddies } = useSnapshotSlice(chatSlice);
  const send = useSend();
  const services = useServices();
  const hidden = useHiddenAuthors();
  const lists = useRoomThreads(threads);
  const now = useWakeClock([]);
  const { cheers, toggle } = useCheers({
    discussions: lists.discussions,
    toggleCheer: (postId) => services.threads.toggleCheer(postId),
    refreshDiscussions: () => threads.refreshDiscussions(),
  });
  const [draft, setDraft] = useState("");
  const [menu, setMenu] = useState<OpenMenu | null>(null);
  const box = useRef<HTMLTextAreaElement | null>(null);

  const view = useMemo(
    () =>
      chatView({
        chat,
        roomName,
        busy,
        desk,
        now,
        hidden,
        buddies,
        discussions: lists.discussions,
        threads: lists.threads,
        departures: lists.departures,
        cheers,
      }),
    [chat, roomName, busy, desk, now, hidden, buddies, lists, cheers],
  );
  const scroll = useChatScroll({
    items: view.rows,
    firstId: view.firstId,
    lastId: view.lastId,
    lastMine: view.lastMine,
  });

  const fill = (text: string) => {
    setDraft(text);
    focusAtEnd(box);
  };
  usePageEvent(CHAT_PREFILL_EVENT, (detail) => {
    if (typeof detail?.text === "string") fill(detail.text);
  });

  const menuLine = menu ? view.rows.find((row) => row.kind === "line" && row.id === menu.messageId) : undefined;
  const openMenuFor = (line: DrawnLine, anchor: MenuAnchor) =>
    setMenu({ messageId: line.id, authorId: line.authorId!, name: line.person ? line.name : null, anchor });
  const handlers: RowHandlers = {
    openPerson: (person) => openPerson(person),
    open: (target: OpenTarget) => {
      if (target.kind === "stuck")
        threads.openStuck(target.userId, { threadId: target.threadId, readOnly: target.readOnly });
      else threads.openStatus(target.userId, target.postId, target.readOnly);
    },
    retry: (id) => send({ type: "retry_message", clientId: id }),
    cheer: toggle,
    menuFor: menuLine ? menu!.messageId : null,
    toggleMenu: (line, anchor) => (menu?.messageId === line.id ? setMenu(null) : openMenuFor(line, anchor)),
    openMenu: openMenuFor,
  };

  const sendDraft = (body: string) => {
    if (!view.canPost) return;
    scroll.followOwnLine();
    send({ type: "send_message", text: body, clientId: crypto.randomUUID() });
    setDraft("");
  };
  const sitDown = () => raisePageEvent("qm:sit-card-open");

  return (
    <div className="hm-chat">
      <StuckStrip
        strip={view.strip}
        expanded={stuckExpanded}
        onExpanded={onStuckExpanded}
        onOpen={(userId) => threads.openStuck(userId)}
      />
      <div className="hm-chat-stage">
        {view.stage === "loading" && (
          <div className="hm-chat-loading" aria-label={CHAT_TEXTS.loading} aria-busy="true" role="status">
            <Skeleton width="62%" height={14} />
            <Skeleton width="80%" height={14} />
            <Skeleton width="45%" height={14} />
          </div>
        )}
        {view.stage === "error" && (
          <div className="hm-chat-error" role="alert">
            <p className="hm-chat-error-title">{CHAT_TEXTS.errorTitle}</p>
            <p className="hm-chat-error-text">{CHAT_TEXTS.errorText}</p>
            <Button size="sm" onClick={() => send({ type: "chat_reload" })}>
              {CHAT_TEXTS.tryAgain}
            </Button>
          </div>
        )}
        {view.stage === "empty" && (
          <EmptyState
            picture="💬"
            line={
              <>
                <strong className="hm-chat-empty-title">{CHAT_TEXTS.emptyTitle}</strong>
                <br />
                {CHAT_TEXTS.emptyText}
              </>
            }
            action={
              view.suggestions.length > 0 && (
                <div className="hm-chat-starters">
                  {view.suggestions.map((s) => (
                    <Button key={s.label} size="sm" onClick={() => fill(s.draft)}>
                      {s.label}
                    </Button>
                  ))}
                </div>
              )
            }
          />
        )}
        {view.stage === "list" && (
          <div
            ref={scroll.listRef}
            className="hm-chat-list"
            role="log"
            aria-label={view.listLabel}
            onScroll={scroll.onScroll}
            {...{ [CHAT_LIST_ATTR]: "" }}
          >
            {view.hasMore && (
              <div className="hm-chat-earlier">
                <Button
                  size="sm"
                  variant="quiet"
                  disabled={view.loadingOlder}
                  onClick={() => {
                    scroll.anchorBeforeOlder();
                    send({ type: "chat_load_older" });
                  }}
                >
                  {view.loadingOlder ? CHAT_TEXTS.loadingEarlier : CHAT_TEXTS.loadEarlier}
                </Button>
              </div>
            )}
            {view.rows.map((row) => (
              <ChatRow key={row.key} row={row} on={handlers} />
            ))}
          </div>
        )}
        {view.stage === "list" && scroll.newCount > 0 && (
          <button type="button" className="hm-chat-pill ui-focus-ring" onClick={scroll.toBottom}>
            {CHAT_TEXTS.newMessages}
          </button>
        )}
      </div>
      {view.errorLine && (
        <p className="hm-chat-error-line" role="alert">
          {view.errorLine}
        </p>
      )}
      <div className="hm-chat-foot">
        {view.foot.kind === "composer" && (
          <>
            {view.foot.away && (
              <div className="hm-chat-notice">
                <span>{view.foot.away.text}</span>
                <Button size="sm" disabled={view.busy} onClick={() => send({ type: "set_away", away: false })}>
                  {CHAT_TEXTS.imBack}
                </Button>
              </div>
            )}
            <ChatComposer
              label={view.composerLabel}
              draft={draft}
              setDraft={setDraft}
              box={box}
              people={view.people}
              myId={chat.meId}
              onSend={sendDraft}
            />
          </>
        )}
        {view.foot.kind === "released" && (
          <div className="hm-chat-notice">
            <span>{CHAT_TEXTS.released}</span>
            <Button size="sm" variant="primary" onClick={sitDown}>
              {CHAT_TEXTS.sitDown}
            </Button>
          </div>
        )}
        {view.foot.kind === "sit" && (
          <Button variant="primary" block disabled={view.busy} onClick={sitDown}>
            {CHAT_TEXTS.sitToReply}
          </Button>
        )}
      </div>
      {menu && menuLine && (
        <MessageMenu
          key={menu.messageId}
          messageId={menu.messageId}
          authorId={menu.authorId}
          name={menu.name}
          anchor={menu.anchor}
          onClose={() => setMenu(null)}
        />
      )}
    </div>
  );
}
