// The side column, "Today and your rooms": its header, the today row, the
// cowork-again prompt, the invitations, then an open conversation or the
// room tabs with the extra cards of the "room" tab.

import { useEffect, useState, type ReactNode } from "react";
import type { ViewSnapshot } from "../../../shared/snapshot";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import { useWakeClock } from "../../../shared/sharedClock";
import type { RoomThreadsStore } from "../../../shared/threads/roomThreads";
import { myReferral } from "../../../shared/today/todayApi";
import { Button } from "../../../ui/Button";
import { Menu } from "../../../ui/Popover";
import { useServices } from "../../root/services";
import { RoomChatPanel } from "../chat/RoomChatPanel";
import { CoworkAgainPrompt } from "../homeCards/CoworkAgain";
import { DoneTodayCard, InviteFriendCard, RecentlyCard } from "../homeCards/HomeCards";
import { REFERRAL_TEXTS } from "../homeCards/homeCardsTexts";
import { referralOf, type Referral } from "../homeCards/homeCardsView";
import { PlanTimeCard } from "../invite/PlanTimeButton";
import { RoomUsualHours } from "../plans/FramePlans";
import { InvitationsCard } from "../room/controls/Invitations";
import { SideColumn, type SideTab } from "../roomSide/SideColumn";
import type { SidePerson } from "../roomSide/sidePeople";
import { SIDE_TEXTS } from "../roomSide/sideTexts";
import { ConversationCard } from "../threads/ConversationCard";
import { deskTimeLine } from "./deskBar";
import type { LayoutMode } from "./layoutRules";
import { PAGE_TEXTS } from "./roomPageTexts";
import { ForYouCard, RecentWithYouCard, ThisRoomCard, WhatsNextCard, type ForYouActions } from "./SideCards";
import { useSideData } from "./sideData";
import { TodayRow } from "./TodayRow";

function sideSlice(s: ViewSnapshot) {
  return {
    userId: s.me?.userId ?? null,
    room: s.room ? { id: s.room.id, name: s.room.name } : null,
    rooms: s.rooms ?? [],
    buddies: s.buddies,
    lines: s.chat.items,
    authors: s.chat.authors,
    unread: s.chat.unread,
    done: s.doneToday ?? [],
    mySeat: s.mySeat,
    seatedSince: s.myVisitJoinedAt,
  };
}

export interface PageSideProps {
  mode: LayoutMode;
  narrow: boolean;
  threads: RoomThreadsStore;
  conversationOpen: boolean;
  tab: SideTab;
  onTab: (tab: SideTab) => void;
  focusPerson: string | null;
  choose: (mode: LayoutMode) => void;
  restore: () => void;
  onHide: () => void;
  forYou: ForYouActions;
  openHistory: () => void;
  openIdeas: () => void;
  openFeedback: (kind: "idea" | "bug") => void;
}

function useReferral(): Referral | null {
  const { rpc } = useServices();
  const [referral, setReferral] = useState<Referral | null>(null);
  useEffect(() => {
    let live = true;
    rpc()
      .then((client) => myReferral(client))
      .then(
        (row) => live && setReferral(referralOf(row, REFERRAL_TEXTS.someone)),
        () => {},
      );
    return () => void (live = false);
  }, [rpc]);
  return referral;
}

export function PageSide(props: PageSideProps) {
  const { mode, narrow } = props;
  const services = useServices();
  const s = useSnapshotSlice(sideSlice);
  const now = useWakeClock([]);
  const data = useSideData(s.room?.id ?? null);
  const referral = useReferral();
  const summary = s.room ? s.rooms.find((r) => r.id === s.room!.id) : undefined;

  const extra: ReactNode = (
    <div className="room-page-cards">
      {s.done.length > 0 && <DoneTodayCard lines={s.done} roomOpen={s.room !== null} />}
      {s.room && <ThisRoomCard members={summary?.members ?? null} startedByMe={summary?.startedByMe ?? false} />}
      <InviteFriendCard referral={referral} />
      {s.room && <RoomUsualHours />}
      {s.room && <PlanTimeCard rarederuzaCount={null} />}
      <ForYouCard
        state={data.state}
        roomName={s.room?.name ?? null}
        reload={() => void data.reload()}
        actions={props.forYou}
      />
      {s.room && <RecentlyCard onSeeAll={props.openHistory} />}
      <RecentWithYouCard state={data.state} />
      <WhatsNextCard openIdeas={props.openIdeas} openFeedback={props.openFeedback} />
    </div>
  );

  const people: SidePerson[] = s.buddies.map((b) => ({
    userId: b.userId,
    name: b.isMe ? SIDE_TEXTS.you : b.name,
    profession: b.profession,
    isMe: b.isMe,
    avatarId: b.avatarId,
    look: b.look,
  }));

  const layoutEntries = [
    { mode: "side" as const, label: PAGE_TEXTS.layoutSide },
    { mode: "below" as const, label: PAGE_TEXTS.layoutBelow },
    { mode: "max" as const, label: PAGE_TEXTS.layoutMax },
  ].map((e) => ({ label: e.label, checked: mode === e.mode, onSelect: () => props.choose(e.mode) }));

  return (
    <aside className="room-page-side" aria-label={PAGE_TEXTS.side}>
      {!(narrow && s.room) && (
        <header className="room-page-side-head">
          <div className="room-page-side-title">
            <h2 className="room-page-card-title">{PAGE_TEXTS.today}</h2>
            <p className="room-page-card-line">
              {s.room ? deskTimeLine(s.mySeat, s.seatedSince ?? null, now) : PAGE_TEXTS.noRoomDay}
            </p>
          </div>
          {!narrow && (
            <div className="room-page-side-actions">
              {s.room && (
                <Menu
                  align="end"
                  entries={layoutEntries}
                  trigger={
                    <Button size="sm" variant="quiet">
                      {PAGE_TEXTS.layoutMenu}
                    </Button>
                  }
                />
              )}
              {mode !== "max" && (
                <Button size="sm" variant="quiet" aria-label={PAGE_TEXTS.hideChat} onClick={props.onHide}>
                  {PAGE_TEXTS.hide}
                </Button>
              )}
            </div>
          )}
        </header>
      )}
      {s.room && !narrow && <TodayRow today={services.today} userId={s.userId} seated={s.mySeat === "seated"} />}
      <CoworkAgainPrompt room={s.room} rooms={s.rooms} />
      {!props.conversationOpen && <InvitationsCard />}
      {props.conversationOpen ? (
        <ConversationCard store={props.threads} />
      ) : s.room ? (
        <SideColumn
          tab={props.tab}
          onTab={props.onTab}
          people={people}
          now={now}
          chatUnread={s.unread}
          chat={<RoomChatPanel threads={props.threads} />}
          tabAside={
            narrow ? (
              <Button size="sm" variant="quiet" onClick={mode === "max" ? props.restore : () => props.choose("max")}>
                {mode === "max" ? PAGE_TEXTS.restore : PAGE_TEXTS.maxChat}
              </Button>
            ) : undefined
          }
          roomExtra={extra}
          focusPerson={props.focusPerson}
          roomId={s.room.id}
          chatLines={s.lines}
          authorName={(id) => s.authors[id]?.name ?? null}
          today={services.today}
          openStuck={(userId) => {
            props.onTab("chat");
            props.threads.openStuck(userId);
          }}
        />
      ) : (
        extra
      )}
    </aside>
  );
}
