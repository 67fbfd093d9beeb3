// The signed-in frame: what the main window shows while the user is signed
// in. It loads as a chunk of its own (the root's `renderFrame` slot), and
// its pages as chunks of theirs (pageTable). It owns the place and the
// cross-page selections (navigationStore), turns rail choices, in-page
// events and links into places and commands, and mounts the toast host.

import { useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { publishMainRoom } from "../../shared/mainWindowRoom";
import { bindShortcuts } from "../../shared/shortcuts/shortcutKeys";
import { applyHotkey, hotkeyEnabled, setHotkeyAction } from "../../shared/shortcuts/handHotkey";
import { shell } from "../../shared/shell";
import type { ViewSnapshot } from "../../shared/snapshot";
import { useSend, useSnapshotSlice } from "../../shared/snapshotSlice";
import { LinkButton } from "../../ui/Link";
import { SectionHeader } from "../../ui/Layout";
import type { FrameLink, FrameProps } from "../MainWindow";
import { useServices } from "../root/services";
import type { AnalyticsSharing, FrameControls } from "./frameControls";
import type { FrameState } from "./frameState";
import { FRAME_TEXTS } from "./frameTexts";
import { ROOM_ROUTE, START_ROUTE, pageKey, sameRoute, tabRoute, type MainRoute } from "./mainRoute";
import { NavigationStore, useFrameState } from "./navigationStore";
import { NoticeBanner } from "./NoticeBanner";
import { DIALOG_SLOTS, FRAME_SLOTS, PAGE_TABLE, type DialogSlots, type FrameSlots } from "./pageTable";
import { NavRail } from "./rail/NavRail";
import { showToast } from "./toast";
import { ToastView } from "./ToastView";
import { RoomSettingsHost } from "../screens/roomSettings/RoomSettingsHost";
import { InboxButton, type InboxRoutes } from "../screens/inbox/InboxButton";
import { FramePlans } from "../screens/plans/FramePlans";
import { ScheduleHost } from "../screens/schedule/ScheduleHost";
import "./frame.css";

/** How long a room link waits for the user's rooms to load before it is decided anyway. */
export const ROOM_LINK_WAIT_MS = 5000;

export interface SignedInFrameProps extends FrameProps {
  /** The dialogs and pieces that fill the frame's slots; tests and the gallery hand their own. */
  dialogs?: DialogSlots;
  slots?: FrameSlots;
  /** Where the frame opens; home by default (the gallery opens other places). */
  initialRoute?: MainRoute;
}

function frameSlice(s: ViewSnapshot) {
  return {
    userId: s.me?.userId ?? "",
    room: s.room,
    roomsKnown: (s.rooms?.length ?? 0) > 0,
    hereCount: s.hereCount,
    otherHere: s.buddies.filter((b) => !b.isMe).length,
    notice: s.notice ?? null,
  };
}
type FrameSlice = ReturnType<typeof frameSlice>;

export function SignedInFrame({
  pendingLink,
  onLinkDone,
  analyticsSharing,
  setAnalyticsSharing,
  dialogs = DIALOG_SLOTS,
  slots = FRAME_SLOTS,
  initialRoute,
}: SignedInFrameProps) {
  const { snapshots } = useServices();
  const send = useSend();
  const store = useMemo(() => {
    const made = new NavigationStore({
      snapshot: () => snapshots.current(),
      send,
      showToast: (text) => showToast(text),
      showMain: () => void shell.showMain(),
    });
    if (initialRoute) made.go(initialRoute);
    return made;
    // The first place only: later places come from the store itself.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [snapshots, send]);
  useEffect(() => store.follow(), [store]);
  useEffect(() => bindShortcuts(() => store.shortcutActions()), [store]);
  useHandHotkey(store);
  useEffect(() => {
    const feed = () => store.onSnapshot(snapshots.current());
    feed();
    return snapshots.subscribe(feed);
  }, [store, snapshots]);

  const state = useFrameState(store);
  const s = useSnapshotSlice(frameSlice);
  const showsRoom = s.room !== null && sameRoute(state.route, ROOM_ROUTE);
  useMainRoomSync(s.room?.id ?? null, showsRoom);
  useFrameLink(pendingLink, onLinkDone, store, s.roomsKnown, dialogs.links !== null);

  const analytics = useMemo<AnalyticsSharing>(
    () => ({ sharing: analyticsSharing, setSharing: setAnalyticsSharing }),
    [analyticsSharing, setAnalyticsSharing],
  );
  const inboxRoutes = useMemo<InboxRoutes>(
    () => ({
      onOpen: (target) => store.openInboxTarget(target),
      onOpenSchedule: (roomId, date) => store.openSchedule(roomId, date),
      onSit: (roomId) => store.sitDownIn(roomId),
      onSettings: () => store.go({ tab: "settings" }),
    }),
    [store],
  );

  const frame = (
    <div className="app-frame" data-testid="app-frame" data-user={s.userId}>
      <NavRail
        route={state.route}
        onTab={(tab) => (tab === "feedback" ? store.openFeedback() : store.go(tabRoute(tab)))}
        onSwitch={(roomId) => store.switchRoom(roomId)}
        onOpenRoom={() => store.go(ROOM_ROUTE)}
        onMute={(roomId, muted) => store.inRoom(roomId, { type: "set_chat_muted", muted })}
        onLeave={(roomId) => send({ type: "leave_crew", roomId })}
        onGems={() => store.go({ tab: "settings", settings: "gems" })}
        storeBadge={slots.storeBadge ? <slots.storeBadge /> : undefined}
        onAdd={dialogs.addRoom ? () => store.openAddRoom("code") : undefined}
        onInvite={dialogs.inviteChooser ? (roomId, mode) => store.inviteFor(roomId, mode) : undefined}
        notifications={<InboxButton routes={inboxRoutes} />}
      />
      <main className="frame-main">
        <NoticeBanner text={s.notice} />
        <FramePage state={state} frame={store.controls} analytics={analytics} slots={slots} />
      </main>
      <FrameDialogs
        state={state}
        store={store}
        dialogs={dialogs}
        snapshot={s}
        pendingLink={pendingLink}
        onLinkDone={onLinkDone}
      />
      <ToastView />
      <RoomSettingsHost />
      <ScheduleHost />
    </div>
  );
  // Every page may open the plan composer.
  const planned = <FramePlans>{frame}</FramePlans>;
  const Wrap = slots.wrap;
  return Wrap ? <Wrap>{planned}</Wrap> : planned;
}

function FramePage({
  state,
  frame,
  analytics,
  slots,
}: {
  state: FrameState;
  frame: FrameControls;
  analytics: AnalyticsSharing;
  slots: FrameSlots;
}) {
  const key = pageKey(state.route);
  const { title, page: Page } = PAGE_TABLE[key];
  const Nudge = key === "home" || key === "room" ? slots.nudge : null;
  const Music = key === "room" ? slots.music : null;
  return (
    <section className="frame-page" aria-label={title} data-page={key}>
      {key === "history" && (
        <LinkButton className="frame-back" onClick={() => frame.go(START_ROUTE)}>
          {FRAME_TEXTS.backHome}
        </LinkButton>
      )}
      {Nudge && <Nudge onSettings={() => frame.go(tabRoute("settings"))} />}
      {Page ? (
        <Page
          route={state.route}
          state={state}
          frame={frame}
          analytics={analytics}
          music={key === "room" ? (slots.musicButton ?? null) : null}
        />
      ) : (
        <SectionHeader level={1} title={title} />
      )}
      {Music && <Music />}
    </section>
  );
}

function FrameDialogs({
  state,
  store,
  dialogs,
  snapshot,
  pendingLink,
  onLinkDone,
}: {
  state: FrameState;
  store: NavigationStore;
  dialogs: DialogSlots;
  snapshot: FrameSlice;
  pendingLink: FrameLink | null;
  onLinkDone: () => void;
}) {
  const frame = store.controls;
  const { room } = snapshot;
  const { addRoom: AddRoom, feedback: Feedback, palette: Palette, links: Links } = dialogs;
  const { inviteChooser: Chooser, roomInvite: RoomInvite, friendInvite: FriendInvite } = dialogs;
  const closeInvite = () => store.openInvite(null);
  let invite: ReactNode = null;
  if (room && state.invite === "chooser" && Chooser)
    invite = (
      <Chooser
        frame={frame}
        roomName={room.name}
        here={snapshot.otherHere}
        desksOpen={Math.max(0, room.seatCount - snapshot.hereCount)}
        onClose={closeInvite}
        onFriend={() => store.openInvite("friend")}
        onRoom={() => store.openInvite("room")}
      />
    );
  else if (room && state.invite === "room" && RoomInvite)
    invite = (
      <RoomInvite
        frame={frame}
        roomName={room.name}
        theme={room.theme}
        seatCount={room.seatCount}
        onClose={closeInvite}
      />
    );
  else if (room && state.invite === "friend" && FriendInvite)
    invite = <FriendInvite frame={frame} roomName={room.name} theme={room.theme} onClose={closeInvite} />;
  return (
    <>
      {AddRoom && state.addRoom && (
        <AddRoom frame={frame} mode={state.addRoom} onClose={(outcome) => store.addRoomDone(outcome)} />
      )}
      {Feedback && state.feedbackOpen && (
        <Feedback frame={frame} target={state.feedback} onClose={() => store.closeFeedback()} />
      )}
      {invite}
      {Palette && state.paletteOpen && (
        <Palette frame={frame} onClose={() => store.setPalette(false)} run={(action) => store.runPalette(action)} />
      )}
      {Links && pendingLink && isDialogLink(pendingLink) && (
        <Links frame={frame} link={pendingLink} onDone={onLinkDone} />
      )}
    </>
  );
}

const DIALOG_LINKS: ReadonlySet<string> = new Set(["invite", "friend", "code"]);
const isDialogLink = (link: FrameLink) => DIALOG_LINKS.has(link.kind);

/**
 * The root's pending link. A room link opens the room when it is the
 * user's and is refused otherwise, once the rooms are known; "invite",
 * "friend" and "code" go to the link dialogs, which say when they are done
 * (at once while there are none). Either way the root then hands over the
 * next link. The pending invite itself stays stored for the next launch.
 */
function useFrameLink(
  link: FrameLink | null,
  done: () => void,
  store: NavigationStore,
  roomsKnown: boolean,
  hasLinkDialogs: boolean,
): void {
  const [waited, setWaited] = useState(false);
  useEffect(() => {
    setWaited(false);
    if (link?.kind !== "room") return;
    const timer = setTimeout(() => setWaited(true), ROOM_LINK_WAIT_MS);
    return () => clearTimeout(timer);
  }, [link]);
  useEffect(() => {
    if (!link) return;
    if (link.kind === "room") {
      if (!roomsKnown && !waited) return;
      store.openRoomLink(String(link.roomId));
      done();
    } else if (!isDialogLink(link) || !hasLinkDialogs) {
      done();
    }
  }, [link, done, store, roomsKnown, waited, hasLinkDialogs]);
}

/** The system-wide raise-hand hotkey: registered once at the frame's start when the user keeps it on. */
function useHandHotkey(store: NavigationStore): void {
  useEffect(() => {
    setHotkeyAction(() => store.hotkeyPressed());
    return () => setHotkeyAction(null);
  }, [store]);
  useEffect(() => {
    if (hotkeyEnabled()) void applyHotkey(true);
  }, []);
}

/** Tells the overlay whether this window shows the current room's page; once more on leaving. */
function useMainRoomSync(roomId: string | null, showsRoom: boolean): void {
  const release = useRef<(() => void) | null>(null);
  useEffect(() => {
    release.current = publishMainRoom(roomId, showsRoom);
  }, [roomId, showsRoom]);
  useEffect(() => () => release.current?.(), []);
}
