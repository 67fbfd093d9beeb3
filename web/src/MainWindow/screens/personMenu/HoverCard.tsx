// The glance at someone's current item, shown while the pointer rests on
// their figure.

import { CharacterImage } from "../../../shared/looks/CharacterImage";
import type { Buddy } from "../../../shared/snapshot";
import { currentItem, type TodayList } from "../../../shared/today/todayItems";
import { cx } from "../../../ui/classNames";
import { hoverCardX } from "./personMenu";
import { MENU_TEXTS } from "./personMenuTexts";
import "./scenePopups.css";

/** The card's line from the person's list. */
export function hoverLine(list: TodayList | undefined): { text: string; stuck: boolean } {
  const item = currentItem(list);
  if (!item) return { text: MENU_TEXTS.noList, stuck: false };
  return item.state === "stuck"
    ? { text: MENU_TEXTS.needsHelp(item.text), stuck: true }
    : { text: item.text, stuck: false };
}

export function HoverCard({
  person,
  figure,
  list,
}: {
  person: Pick<Buddy, "name" | "avatarId" | "look">;
  /** The figure's centre x and top, in the window. */
  figure: { x: number; top: number };
  list: TodayList | undefined;
}) {
  const name = person.name.trim() || MENU_TEXTS.someone;
  const line = hoverLine(list);
  return (
    <div
      className="person-hover-card"
      role="tooltip"
      data-testid="hover-card"
      style={{ left: hoverCardX(figure.x, window.innerWidth), top: figure.top }}
    >
      <CharacterImage
        kind="head"
        look={person.look}
        avatarId={person.avatarId || 1}
        name={name}
        className="person-hover-head"
      />
      <div className="person-hover-text">
        <p className="person-hover-name">{name}</p>
        <p className={cx("person-hover-line", line.stuck && "is-stuck")}>{line.text}</p>
        <p className="person-hover-hint">{MENU_TEXTS.clickToOpen}</p>
      </div>
    </div>
  );
}
