// The host's Requests tab: approve, decline or report each request to join.
// One answer runs at a time and holds every button while it does.

import { useState } from "react";
import { builtInHead } from "../../../shared/looks/builtInArt";
import { Avatar } from "../../../ui/Avatar";
import { Button } from "../../../ui/Button";
import { LinkButton } from "../../../ui/Link";
import type { JoinRequest } from "../../backend/roomAdminRecords";
import { bumpPeopleVersion } from "../../people/personSheet";
import { useServices } from "../../root/services";
import { errorLine, PEOPLE_TEXTS, REQUEST_TEXTS as T } from "./roomSettingsTexts";
import { requestAge } from "./rosterView";

export function RequestsTab({
  requests,
  now,
  onChanged,
}: {
  requests: readonly JoinRequest[];
  now: number;
  onChanged: () => void;
}) {
  const { backend } = useServices();
  const [busyId, setBusyId] = useState<string | null>(null);
  const [reporting, setReporting] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);

  const run = async (requestId: string, call: () => Promise<void>) => {
    if (busyId !== null) return;
    setBusyId(requestId);
    setError(null);
    try {
      await call();
      setReporting(null);
      bumpPeopleVersion();
      onChanged();
    } catch (failure) {
      setError(errorLine(failure));
    } finally {
      setBusyId(null);
    }
  };

  return (
    <div className="room-settings-tab">
      <p className="room-settings-count">{T.count(requests.length)}</p>
      {requests.length === 0 && <p className="room-settings-note">{T.none}</p>}
      <ul className="room-settings-people">
        {requests.map((request) => {
          const id = request.requestId ?? "";
          const name = request.name ?? PEOPLE_TEXTS.newPerson;
          const line = [request.profession, requestAge(request.createdAt, now)].filter(Boolean).join(" · ");
          const busy = busyId !== null;
          return (
            <li key={id} className="room-settings-person">
              <Avatar name={name} src={builtInHead(request.avatarId)} size="md" decorative />
              <div className="room-settings-person-text">
                <p className="room-settings-person-name">{name}</p>
                <p className="room-settings-person-line">{line}</p>
                {request.note && <p className="room-settings-request-note">“{request.note}”</p>}
                {reporting === id ? (
                  <div className="room-settings-confirm" role="group" aria-label={T.report}>
                    <p>{T.reportQuestion(name)}</p>
                    <div className="room-settings-confirm-actions">
                      <Button size="sm" variant="quiet" disabled={busy} onClick={() => setReporting(null)}>
                        {T.cancel}
                      </Button>
                      <Button
                        size="sm"
                        variant="danger"
                        busy={busyId === id}
                        disabled={busy}
                        onClick={() => void run(id, () => backend.reportJoinRequest(id))}
                      >
                        {T.report}
                      </Button>
                    </div>
                  </div>
                ) : (
                  <div className="room-settings-request-actions">
                    <Button
                      size="sm"
                      variant="primary"
                      busy={busyId === id}
                      disabled={busy}
                      onClick={() => void run(id, () => backend.decideJoinRequest(id, true))}
                    >
                      {T.approve}
                    </Button>
                    <Button
                      size="sm"
                      disabled={busy}
                      onClick={() => void run(id, () => backend.decideJoinRequest(id, false))}
                    >
                      {T.decline}
                    </Button>
                    <LinkButton disabled={busy} onClick={() => setReporting(id)}>
                      {T.report}
                    </LinkButton>
                  </div>
                )}
              </div>
            </li>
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
