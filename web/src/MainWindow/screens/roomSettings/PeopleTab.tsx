// The host's People tab: every member with their state and where they are,
// and removing one after an inline confirmation.

import { useState } from "react";
import { Button } from "../../../ui/Button";
import { LinkButton } from "../../../ui/Link";
import { bumpPeopleVersion } from "../../people/personSheet";
import { useServices } from "../../root/services";
import { RosterEntry } from "./RosterEntry";
import { errorLine, PEOPLE_TEXTS as T } from "./roomSettingsTexts";
import type { RosterRow } from "./rosterView";

export function PeopleTab({
  roomId,
  rows,
  onChanged,
}: {
  roomId: string;
  rows: readonly RosterRow[];
  onChanged: () => void;
}) {
  const { backend } = useServices();
  const [confirming, setConfirming] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const remove = async (userId: string) => {
    if (busy) return;
    setBusy(true);
    setError(null);
    try {
      await backend.removeRoomMember(roomId, userId);
      setConfirming(null);
      bumpPeopleVersion();
      onChanged();
    } catch (failure) {
      setError(errorLine(failure));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="room-settings-tab">
      <p className="room-settings-count">{T.members(rows.length + 1)}</p>
      <ul className="room-settings-people">
        {rows.map((row) => {
          const id = row.person.userId!;
          return (
            <RosterEntry key={id} row={row}>
              {row.person.hiddenScope && <p className="room-settings-person-line">{T.hidden}</p>}
              {confirming === id ? (
                <div className="room-settings-confirm" role="group" aria-label={T.removeLabel(row.person.name)}>
                  <p>{T.removeQuestion}</p>
                  <div className="room-settings-confirm-actions">
                    <Button size="sm" variant="quiet" disabled={busy} onClick={() => setConfirming(null)}>
                      {T.cancel}
                    </Button>
                    <Button size="sm" variant="danger" busy={busy} disabled={busy} onClick={() => void remove(id)}>
                      {T.removeConfirm(row.person.name)}
                    </Button>
                  </div>
                </div>
              ) : (
                <LinkButton aria-label={T.removeLabel(row.person.name)} onClick={() => setConfirming(id)}>
                  {T.remove}
                </LinkButton>
              )}
            </RosterEntry>
          );
        })}
      </ul>
      {error && (
        <p className="room-settings-error" role="alert">
          {error}
        </p>
      )}
    </div>
  );
}
