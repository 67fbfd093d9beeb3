// The people the user has hidden in the room, each with a way back: "Unhide"
// asks inline, then shows them and their messages again everywhere.

import { useEffect, useState } from "react";
import { hiddenAuthors } from "../../../shared/hiddenAuthors";
import { builtInHead } from "../../../shared/looks/builtInArt";
import { useSend } from "../../../shared/snapshotSlice";
import { Avatar } from "../../../ui/Avatar";
import { Button } from "../../../ui/Button";
import { LinkButton } from "../../../ui/Link";
import { InlineError } from "../../../ui/States";
import type { BackendFacade } from "../../backend/backendFacade";
import { bumpPeopleVersion, usePersonSheet } from "../../people/personSheet";
import { PRIVACY_TEXTS as T, SETTINGS_TEXTS } from "./settingsTexts";
import { hiddenPeople, type HiddenPerson } from "./settingsView";

type Listing = { phase: "loading" } | { phase: "failed" } | { phase: "ready"; people: HiddenPerson[] };

export function HiddenPeople({ people }: { people: Pick<BackendFacade, "getRoomMembers" | "unhidePerson"> }) {
  const { version } = usePersonSheet();
  const send = useSend();
  const [listing, setListing] = useState<Listing>({ phase: "loading" });
  const [asking, setAsking] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  // Read again whenever someone is hidden or shown anywhere in the window.
  useEffect(() => {
    let live = true;
    people.getRoomMembers().then(
      (members) => live && setListing({ phase: "ready", people: hiddenPeople(members) }),
      () => live && setListing({ phase: "failed" }),
    );
    return () => {
      live = false;
    };
  }, [people, version]);

  const unhide = async (userId: string) => {
    if (busy) return;
    setBusy(true);
    setError(null);
    try {
      await people.unhidePerson(userId);
      setAsking(null);
      bumpPeopleVersion();
      // Their lines come back: the page stops leaving them out, and the chat reads the room again.
      hiddenAuthors.remove(userId);
      send({ type: "chat_reload" });
    } catch (failure) {
      setError(failure instanceof Error && failure.message ? failure.message : SETTINGS_TEXTS.somethingWrong);
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="settings-hidden" aria-labelledby="settings-hidden-title" role="group">
      <h3 id="settings-hidden-title" className="settings-subheading">
        {T.hiddenHeading}
      </h3>
      {listing.phase === "loading" && (
        <p className="settings-note" role="status">
          {T.loading}
        </p>
      )}
      {listing.phase === "failed" && <p className="settings-note">{T.loadFailed}</p>}
      {listing.phase === "ready" && listing.people.length === 0 && <p className="settings-note">{T.none}</p>}
      {listing.phase === "ready" && listing.people.length > 0 && (
        <ul className="settings-hidden-list">
          {listing.people.map((person) => (
            <li key={person.userId} className="settings-hidden-row">
              <Avatar name={person.name ?? T.formerMember} src={builtInHead(person.avatarId)} size="sm" decorative />
              <div className="settings-hidden-text">
                <span className="settings-hidden-name">{person.name ?? T.formerMember}</span>
                {asking === person.userId ? (
                  <span className="settings-hidden-confirm">
                    <span>{T.confirm(person.name)}</span>
                    <Button size="sm" variant="primary" busy={busy} onClick={() => void unhide(person.userId)}>
                      {T.unhide}
                    </Button>
                    <Button size="sm" variant="quiet" disabled={busy} onClick={() => setAsking(null)}>
                      {T.cancel}
                    </Button>
                  </span>
                ) : (
                  <span className="settings-hidden-line">{T.hiddenLine}</span>
                )}
              </div>
              {asking !== person.userId && (
                <LinkButton
                  disabled={busy}
                  aria-label={`${T.unhide} ${person.name ?? T.formerMember}`}
                  onClick={() => {
                    setError(null);
                    setAsking(person.userId);
                  }}
                >
                  {T.unhide}
                </LinkButton>
              )}
            </li>
          ))}
        </ul>
      )}
      {error && <InlineError size="sm">{error}</InlineError>}
    </div>
  );
}
