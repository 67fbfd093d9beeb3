// The feed over the room chat: filter tabs for today's wins and stuck
// requests, their rows, and the chat panel, which stays mounted while a
// filter hides it.

import { useState, type ReactNode } from "react";
import { CharacterImage } from "../../../shared/looks/CharacterImage";
import { Button } from "../../../ui/Button";
import { flashChatLine } from "../chat/flashChatLine";
import { ageText, shownFilter, type Feed, type FeedFilter, type FeedRow } from "./sideFeed";
import type { SidePerson } from "./sidePeople";
import { SIDE_TEXTS } from "./sideTexts";

export interface FeedProps {
  feed: Feed;
  now: number;
  personOf: (userId: string) => SidePerson | null;
  /** The chat author's name, for people no longer in the room. */
  authorName: (userId: string) => string | null;
  chat: ReactNode;
  openStuck: (userId: string) => void;
  cheer: (userId: string, itemId: string) => void;
}

/** Two frames after choosing "All", so the chat list is drawn before its line is looked for. */
function afterTwoFrames(run: () => void): void {
  requestAnimationFrame(() => requestAnimationFrame(run));
}

function RowText({ row, lead, onJump }: { row: FeedRow; lead: string; onJump: (lineId: string) => void }) {
  return (
    <span className="hm-feed-text">
      {lead}
      {row.lineId ? (
        <button
          type="button"
          className="hm-feed-jump ui-focus-ring"
          title={SIDE_TEXTS.seeInChat}
          onClick={() => onJump(row.lineId!)}
        >
          {row.text}
        </button>
      ) : (
        <b>{row.text}</b>
      )}
    </span>
  );
}

export function TodayFeed({ feed, now, personOf, authorName, chat, openStuck, cheer }: FeedProps) {
  const [chosen, setChosen] = useState<FeedFilter>("all");
  const filter = shownFilter(chosen, feed.counts);
  const rows: FeedRow[] = filter === "wins" ? feed.won : filter === "stuck" ? feed.help : [];
  const showTabs = feed.counts.wins + feed.counts.stuck > 0;

  const jump = (lineId: string) => {
    setChosen("all");
    afterTwoFrames(() => flashChatLine(lineId));
  };
  const nameOf = (userId: string) => {
    const person = personOf(userId);
    if (person?.isMe) return SIDE_TEXTS.you;
    return person?.name ?? authorName(userId) ?? SIDE_TEXTS.someone;
  };
  const filters: { value: FeedFilter; label: string }[] = [
    { value: "all", label: SIDE_TEXTS.all },
    { value: "wins", label: `${SIDE_TEXTS.wins} ${feed.counts.wins}` },
    { value: "stuck", label: `${SIDE_TEXTS.stuck} ${feed.counts.stuck}` },
  ];

  return (
    <div className="hm-feed-wrap">
      {showTabs && (
        <div className="hm-feed-filters" role="tablist" aria-label={SIDE_TEXTS.show}>
          {filters.map((f) => (
            <button
              key={f.value}
              type="button"
              role="tab"
              aria-selected={filter === f.value}
              className="hm-feed-filter ui-focus-ring"
              onClick={() => setChosen(f.value)}
            >
              {f.label}
            </button>
          ))}
        </div>
      )}
      {filter !== "all" && (
        <ul className="hm-feed" aria-label={filter === "wins" ? SIDE_TEXTS.winsList : SIDE_TEXTS.stuckList}>
          {rows.map((row) => {
            const person = personOf(row.userId);
            const mine = person?.isMe ?? false;
            const name = nameOf(row.userId);
            const age = row.kind === "won" ? ageText(row.at, now) : null;
            return (
              <li key={row.key} className={`hm-feed-row is-${row.kind}`}>
                <CharacterImage
                  kind="head"
                  look={person?.look ?? null}
                  avatarId={person?.avatarId ?? 1}
                  name={name}
                  className="hm-feed-head"
                />
                <div className="hm-feed-main">
                  <RowText
                    row={row}
                    lead={row.kind === "help" ? SIDE_TEXTS.needsHelp(name, mine) : SIDE_TEXTS.won(name, row.solved)}
                    onJump={jump}
                  />
                  {row.kind === "help" && row.note && <span className="hm-feed-note">“{row.note}”</span>}
                </div>
                <div className="hm-feed-side">
                  {row.kind === "won" && row.cheers > 0 && (
                    <span className="hm-feed-cheers">{SIDE_TEXTS.cheers(row.cheers)}</span>
                  )}
                  {age && <span className="hm-feed-age">{age}</span>}
                  {row.kind === "help" && !mine && (
                    <Button size="sm" variant="help" onClick={() => openStuck(row.userId)}>
                      {SIDE_TEXTS.help}
                    </Button>
                  )}
                  {row.kind === "won" && !mine && row.lineId === null && (
                    <Button size="sm" variant="cheer" onClick={() => cheer(row.userId, row.itemId)}>
                      {SIDE_TEXTS.cheer}
                    </Button>
                  )}
                </div>
              </li>
            );
          })}
        </ul>
      )}
      <div className="hm-feed-chat" hidden={filter !== "all"}>
        {chat}
      </div>
    </div>
  );
}
