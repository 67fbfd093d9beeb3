// The room side column: the chat under today's feed of wins and stuck
// requests, or everyone's today lists and the week's history. A person to
// focus brings the lists forward with their card in view.

import { useEffect, type ReactNode } from "react";
import type { ChatLine } from "../../../shared/snapshot";
import type { TodayStore } from "../../../shared/today/todayStore";
import { useTodayVersion } from "../../../shared/todayEditor/TodayListEditor";
import { Tabs } from "../../../ui/Tabs";
import { feedRows } from "./sideFeed";
import { peopleWithLists, type SidePerson } from "./sidePeople";
import { RoomLists, type ListTab } from "./RoomLists";
import { SIDE_TEXTS } from "./sideTexts";
import { TodayFeed } from "./TodayFeed";
import "./SideColumn.css";

export type SideTab = "chat" | "room";

export interface SideColumnProps {
  tab: SideTab;
  onTab: (tab: SideTab) => void;
  people: readonly SidePerson[];
  now: number;
  chatUnread: number;
  chat: ReactNode;
  tabAside?: ReactNode;
  roomExtra?: ReactNode;
  focusPerson?: string | null;
  roomId: string | null;
  chatLines: readonly ChatLine[];
  authorName: (userId: string) => string | null;
  today: TodayStore;
  openStuck: (userId: string) => void;
  /** The lists' first tab; "everyone" unless a caller (the gallery) shows the history. */
  listTab?: ListTab;
}

export function SideColumn(props: SideColumnProps) {
  const { tab, onTab, people, now, today, focusPerson = null } = props;
  useTodayVersion(today);
  const lists = peopleWithLists(people, today);
  const feed = feedRows(
    props.chatLines,
    lists.map(({ person, list }) => ({ userId: person.userId, items: list.items })),
    now,
  );

  useEffect(() => {
    if (focusPerson && tab !== "room") onTab("room");
    // Only a newly set person switches; choosing Chat afterwards stays.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [focusPerson]);

  const personOf = (userId: string) => people.find((p) => p.userId === userId) ?? null;
  return (
    <div className="hm-side">
      <Tabs
        className="hm-side-tabs"
        label={SIDE_TEXTS.tabs}
        value={tab}
        onChange={onTab}
        aside={props.tabAside}
        items={[
          {
            value: "chat",
            label: SIDE_TEXTS.chat,
            count: props.chatUnread > 0 && tab !== "chat" ? props.chatUnread : undefined,
            countLabel: SIDE_TEXTS.unread(props.chatUnread),
            panelLabel: SIDE_TEXTS.chatPanel,
            keepMounted: true,
            content: (
              <TodayFeed
                feed={feed}
                now={now}
                personOf={personOf}
                authorName={props.authorName}
                chat={props.chat}
                openStuck={props.openStuck}
                cheer={(userId, itemId) => void today.cheer(userId, itemId)}
              />
            ),
          },
          {
            value: "room",
            label: SIDE_TEXTS.room,
            panelLabel: SIDE_TEXTS.roomPanel,
            content: (
              <div className="hm-side-room">
                <RoomLists
                  lists={lists}
                  people={people}
                  focusPerson={focusPerson}
                  roomId={props.roomId}
                  now={now}
                  today={today}
                  openStuck={props.openStuck}
                  initialTab={props.listTab}
                />
                {props.roomExtra}
              </div>
            ),
          },
        ]}
      />
    </div>
  );
}
