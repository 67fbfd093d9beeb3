// Everyone's today lists in the room, and a week of what was finished.
// The user's own card ticks, asks for help and adds; others' cards offer
// help and cheers.

import { useEffect, useRef, useState, type FormEvent } from "react";
import { OPEN_ITEM_LIMIT, openCount, type TodayItem } from "../../../shared/today/todayItems";
import type { TodayStore } from "../../../shared/today/todayStore";
import { Button } from "../../../ui/Button";
import { Tabs } from "../../../ui/Tabs";
import { RoomHistory } from "./RoomHistory";
import { Head } from "./SideHead";
import type { PersonWithList, SidePerson } from "./sidePeople";
import { SIDE_TEXTS } from "./sideTexts";

type ListEdits = Pick<TodayStore, "tick" | "askHelp" | "clearHelp" | "cheer" | "add" | "roomHistory">;

export type ListTab = "everyone" | "history";

export interface RoomListsProps {
  lists: readonly PersonWithList[];
  people: readonly SidePerson[];
  focusPerson: string | null;
  roomId: string | null;
  now: number;
  today: ListEdits;
  openStuck: (userId: string) => void;
  initialTab?: ListTab;
}

function ItemRow({
  item,
  person,
  today,
  openStuck,
}: {
  item: TodayItem;
  person: SidePerson;
  today: ListEdits;
  openStuck: (id: string) => void;
}) {
  const done = item.state === "done";
  return (
    <li className={`hm-list-item is-${item.state}`}>
      {person.isMe ? (
        <input
          type="checkbox"
          className="hm-list-check"
          checked={done}
          aria-label={done ? SIDE_TEXTS.undo(item.text) : SIDE_TEXTS.markDone(item.text)}
          onChange={() => void today.tick(item.id)}
        />
      ) : (
        <span className="hm-list-mark" aria-hidden="true">
          {done ? "✓" : ""}
        </span>
      )}
      <span className="hm-list-text">{item.text}</span>
      {item.state === "stuck" && <span className="hm-list-tag">{SIDE_TEXTS.needsHelpTag}</span>}
      {done && item.cheers > 0 && <span className="hm-list-cheers">{SIDE_TEXTS.cheers(item.cheers)}</span>}
      {person.isMe && item.state === "stuck" && (
        <Button
          size="sm"
          variant="quiet"
          aria-label={SIDE_TEXTS.clearLabel(item.text)}
          onClick={() => void today.clearHelp(item.id)}
        >
          {SIDE_TEXTS.clear}
        </Button>
      )}
      {person.isMe && (item.state === "todo" || item.state === "now") && (
        <Button
          size="sm"
          variant="quiet"
          aria-label={SIDE_TEXTS.askHelpLabel(item.text)}
          onClick={() => void today.askHelp(item.id, "")}
        >
          {SIDE_TEXTS.askHelp}
        </Button>
      )}
      {!person.isMe && item.state === "stuck" && (
        <Button size="sm" variant="help" onClick={() => openStuck(person.userId)}>
          {SIDE_TEXTS.help}
        </Button>
      )}
      {!person.isMe && done && (
        <Button size="sm" variant="cheer" onClick={() => void today.cheer(person.userId, item.id)}>
          {SIDE_TEXTS.cheer}
        </Button>
      )}
    </li>
  );
}

function AddForm({ items, add }: { items: readonly TodayItem[]; add: (text: string) => unknown }) {
  const [text, setText] = useState("");
  const full = openCount(items) >= OPEN_ITEM_LIMIT;
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (full || text.trim() === "") return;
    void add(text);
    setText("");
  };
  return (
    <form className="hm-list-add" onSubmit={submit}>
      <input
        className="hm-list-add-field"
        aria-label={SIDE_TEXTS.addItem}
        placeholder={full ? SIDE_TEXTS.full : SIDE_TEXTS.addItem}
        disabled={full}
        value={text}
        onChange={(event) => setText(event.target.value)}
      />
      <Button type="submit" size="sm" variant="primary" disabled={full || text.trim() === ""}>
        {SIDE_TEXTS.add}
      </Button>
    </form>
  );
}

function ListCard({
  entry,
  focused,
  today,
  openStuck,
  cardRef,
}: {
  entry: PersonWithList;
  focused: boolean;
  today: ListEdits;
  openStuck: (id: string) => void;
  cardRef: (el: HTMLDivElement | null) => void;
}) {
  const { person, list } = entry;
  const done = list.items.filter((i) => i.state === "done").length;
  const classes = ["hm-list-card", person.isMe && "is-me", focused && "is-focus"].filter(Boolean).join(" ");
  return (
    <div ref={cardRef} role="group" className={classes} aria-label={SIDE_TEXTS.listOf(person.name)}>
      <header className="hm-list-card-head">
        <Head person={person} className="hm-list-head" />
        <div className="hm-list-who">
          <span className="hm-list-name">{person.name}</span>
          {person.profession && <span className="hm-list-profession">{person.profession}</span>}
        </div>
        {list.items.length > 0 && <span className="hm-list-count">{SIDE_TEXTS.doneOf(done, list.items.length)}</span>}
      </header>
      {list.items.length > 0 && (
        <ul className="hm-list-items">
          {list.items.map((item) => (
            <ItemRow key={item.id} item={item} person={person} today={today} openStuck={openStuck} />
          ))}
        </ul>
      )}
      {person.isMe && <AddForm items={list.items} add={(text) => today.add(text)} />}
    </div>
  );
}

function prefersReducedMotion(): boolean {
  return typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches;
}

export function RoomLists({
  lists,
  people,
  focusPerson,
  roomId,
  now,
  today,
  openStuck,
  initialTab = "everyone",
}: RoomListsProps) {
  const [tab, setTab] = useState<ListTab>(initialTab);
  const cards = useRef(new Map<string, HTMLElement>());

  useEffect(() => {
    if (!focusPerson) return;
    setTab("everyone");
    requestAnimationFrame(() =>
      cards.current.get(focusPerson)?.scrollIntoView({
        block: "nearest",
        behavior: prefersReducedMotion() ? "auto" : "smooth",
      }),
    );
  }, [focusPerson]);

  const everyone =
    lists.length === 0 ? (
      <p className="hm-side-empty">{SIDE_TEXTS.nobodyList}</p>
    ) : (
      <div className="hm-list-cards">
        {lists.map((entry) => (
          <ListCard
            key={entry.person.userId}
            entry={entry}
            focused={entry.person.userId === focusPerson}
            today={today}
            openStuck={openStuck}
            cardRef={(el) => {
              if (el) cards.current.set(entry.person.userId, el);
              else cards.current.delete(entry.person.userId);
            }}
          />
        ))}
      </div>
    );

  return (
    <div className="hm-room-lists">
      <Tabs
        label={SIDE_TEXTS.listTabs}
        value={tab}
        onChange={setTab}
        items={[
          { value: "everyone", label: SIDE_TEXTS.everyone, content: everyone },
          {
            value: "history",
            label: SIDE_TEXTS.history,
            content: (
              <RoomHistory
                roomId={roomId}
                lists={lists}
                people={people}
                now={now}
                load={today.roomHistory.bind(today)}
              />
            ),
          },
        ]}
      />
    </div>
  );
}
