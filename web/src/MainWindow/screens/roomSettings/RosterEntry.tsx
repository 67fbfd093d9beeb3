// One member as the card lists them: the head ringed in their status tone,
// the name (and "Host"), the small status chip, and a line of what they do
// and where they are.

import type { ReactNode } from "react";
import { builtInHead } from "../../../shared/looks/builtInArt";
import { capsWord, toneOf } from "../../../shared/statusWords";
import { Avatar } from "../../../ui/Avatar";
import { Chip, StatusPill } from "../../../ui/Pill";
import { PEOPLE_TEXTS } from "./roomSettingsTexts";
import { rosterName, rosterRing, rosterSecondLine, type RosterRow } from "./rosterView";

export function RosterEntry({ row, children }: { row: RosterRow; children?: ReactNode }) {
  const name = rosterName(row);
  const second = rosterSecondLine(row);
  // The status chip in its small size, in the kit's tones.
  const word = capsWord(row);
  return (
    <li className="room-settings-person">
      <Avatar
        name={name}
        src={builtInHead(row.person.avatarId)}
        size="md"
        ring={rosterRing(row) ?? undefined}
        decorative
      />
      <div className="room-settings-person-text">
        <p className="room-settings-person-name">
          <span>{name}</span>
          {row.host && <Chip>{PEOPLE_TEXTS.host}</Chip>}
          {word && (
            <StatusPill tone={toneOf(row)} size="sm">
              {word}
            </StatusPill>
          )}
        </p>
        {second && <p className="room-settings-person-line">{second}</p>}
        {children}
      </div>
    </li>
  );
}
