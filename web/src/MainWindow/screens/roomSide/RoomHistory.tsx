// The history tab: a week of the room's finished items by day and person,
// or, without a room, what the lists finished today.

import { useEffect, useRef, useState } from "react";
import { Button } from "../../../ui/Button";
import { Skeleton } from "../../../ui/Spinner";
import { Head } from "./SideHead";
import { historyDayLabel, historyDays, type HistoryDay, type HistoryItem } from "./roomHistory";
import type { PersonWithList, SidePerson } from "./sidePeople";
import { SIDE_TEXTS } from "./sideTexts";

type Load = { state: "loading" } | { state: "failed" } | { state: "ready"; days: HistoryDay[] };

function PersonCard({
  person,
  name,
  items,
}: {
  person: SidePerson | null;
  name: string;
  items: readonly HistoryItem[];
}) {
  return (
    <div className="hm-history-card">
      <header className="hm-list-card-head">
        <Head
          person={{ name, avatarId: person?.avatarId ?? null, look: person?.look ?? null }}
          className="hm-list-head"
        />
        <span className="hm-list-name">{name}</span>
        <span className="hm-list-count">{SIDE_TEXTS.nDone(items.length)}</span>
      </header>
      <ul className="hm-list-items">
        {items.map((item) => (
          <li key={item.id} className="hm-list-item is-done">
            <span className="hm-list-mark" aria-hidden="true">
              ✓
            </span>
            <span className="hm-list-text">{item.text}</span>
            {item.cheers > 0 && <span className="hm-list-cheers">{SIDE_TEXTS.cheers(item.cheers)}</span>}
          </li>
        ))}
      </ul>
    </div>
  );
}

function nameIn(people: readonly SidePerson[], userId: string): { person: SidePerson | null; name: string } {
  const person = people.find((p) => p.userId === userId) ?? null;
  return { person, name: person?.isMe ? SIDE_TEXTS.you : (person?.name ?? SIDE_TEXTS.someoneElse) };
}

/** Without a room: today's finished items, most done first, each person's newest first. */
export function todayDone(lists: readonly PersonWithList[]): { person: SidePerson; items: HistoryItem[] }[] {
  return lists
    .map(({ person, list }) => ({
      person,
      items: list.items
        .filter((i) => i.state === "done")
        .sort((a, b) => (Date.parse(b.doneAt ?? "") || 0) - (Date.parse(a.doneAt ?? "") || 0))
        .map((i) => ({ id: i.id, text: i.text, cheers: i.cheers })),
    }))
    .filter((p) => p.items.length > 0)
    .sort((a, b) => b.items.length - a.items.length);
}

export function RoomHistory({
  roomId,
  lists,
  people,
  now,
  load,
}: {
  roomId: string | null;
  lists: readonly PersonWithList[];
  people: readonly SidePerson[];
  now: number;
  load: (roomId: string, days: number) => Promise<unknown[]>;
}) {
  const [shown, setShown] = useState<Load>({ state: "loading" });
  const [attempt, setAttempt] = useState(0);
  const loadRef = useRef(load);
  loadRef.current = load;

  useEffect(() => {
    if (roomId === null) return;
    let live = true;
    setShown({ state: "loading" });
    loadRef.current(roomId, 7).then(
      (rows) => live && setShown({ state: "ready", days: historyDays(rows) }),
      () => live && setShown({ state: "failed" }),
    );
    return () => {
      live = false;
    };
  }, [roomId, attempt]);

  if (roomId === null) {
    const done = todayDone(lists);
    if (done.length === 0) return <p className="hm-side-empty">{SIDE_TEXTS.todayEmpty}</p>;
    return (
      <div className="hm-list-cards">
        {done.map(({ person, items }) => (
          <PersonCard
            key={person.userId}
            person={person}
            name={person.isMe ? SIDE_TEXTS.you : person.name}
            items={items}
          />
        ))}
      </div>
    );
  }
  if (shown.state === "loading")
    return (
      <div className="hm-history-loading" role="status" aria-busy="true">
        <p className="hm-side-empty">{SIDE_TEXTS.historyLoading}</p>
        <Skeleton shape="block" height={72} />
      </div>
    );
  if (shown.state === "failed")
    return (
      <p className="hm-side-empty" role="alert">
        {SIDE_TEXTS.historyFailed}
        <Button size="sm" variant="quiet" onClick={() => setAttempt((n) => n + 1)}>
          {SIDE_TEXTS.tryAgain}
        </Button>
      </p>
    );
  if (shown.days.length === 0) return <p className="hm-side-empty">{SIDE_TEXTS.historyEmpty}</p>;
  return (
    <div className="hm-history">
      {shown.days.map((day) => (
        <section key={day.day} className="hm-history-day">
          <h3 className="hm-history-label">{historyDayLabel(day.day, now)}</h3>
          <div className="hm-list-cards">
            {day.people.map((p) => {
              const { person, name } = nameIn(people, p.userId);
              return <PersonCard key={p.userId} person={person} name={name} items={p.items} />;
            })}
          </div>
        </section>
      ))}
    </div>
  );
}
