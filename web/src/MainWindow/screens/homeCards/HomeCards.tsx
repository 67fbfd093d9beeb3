// The pet prompt, "Invite a friend", "Recently" and "Done today": small cards
// the room and home pages place.

import { useCallback, useEffect, useState } from "react";
import type { DoneLine } from "../../../shared/snapshot";
import { Button, IconButton } from "../../../ui/Button";
import { Skeleton } from "../../../ui/Spinner";
import { InlineError } from "../../../ui/States";
import { builtInAsset } from "../../../shared/looks/builtInArt";
import { CharacterImage } from "../../../shared/looks/CharacterImage";
import { GemMark } from "../../gems/GemBadge";
import { visitRowOf, type VisitRow } from "../../people/visitHistory";
import { useServices } from "../../root/services";
import { DONE_TEXTS, PET_TEXTS as P, RECENT_TEXTS as R, REFERRAL_TEXTS as F } from "./homeCardsTexts";
import { linkText, recentRows, type Referral, type ReferralFace } from "./homeCardsView";
import "./homeCards.css";

// ---- The pet prompt ------------------------------------------------------------

export const petPromptKey = (userId: string): string => `pets.promptDismissed.${userId}`;

function dismissed(userId: string): boolean {
  try {
    return globalThis.localStorage?.getItem(petPromptKey(userId)) === "1";
  } catch {
    return false;
  }
}

function PetPicture() {
  const url = builtInAsset("cat-sit.png");
  return url ? (
    <img className="pet-card-picture" src={url} alt="" width={56} height={56} draggable={false} />
  ) : (
    <span className="pet-card-picture" aria-hidden="true" />
  );
}

export function PetPrompt({ userId, hasPet, onPickPet }: { userId: string; hasPet: boolean; onPickPet: () => void }) {
  const [hidden, setHidden] = useState(() => dismissed(userId));
  useEffect(() => setHidden(dismissed(userId)), [userId]);
  if (hasPet || hidden) return null;
  return (
    <section className="home-card pet-card" aria-label={P.region}>
      <PetPicture />
      <div className="pet-card-text">
        <h2 className="home-card-title">{P.region}</h2>
        <p className="home-card-line">{P.line}</p>
        <Button size="sm" variant="primary" onClick={onPickPet}>
          {P.pick}
        </Button>
      </div>
      <IconButton
        className="home-card-close"
        icon="close"
        label={P.notNow}
        onClick={() => {
          try {
            globalThis.localStorage?.setItem(petPromptKey(userId), "1");
          } catch {
            // Hidden for this page anyway.
          }
          setHidden(true);
        }}
      />
    </section>
  );
}

// ---- Invite a friend --------------------------------------------------------------

export const COPIED_MS = 2000;

type Link = { phase: "loading" } | { phase: "failed" } | { phase: "ready"; url: string };

/** Who joined, overlapping a little; the line beside them says how many. */
function JoinedFaces({ faces }: { faces: readonly ReferralFace[] }) {
  if (faces.length === 0) return null;
  return (
    <span className="referral-faces" aria-hidden="true">
      {faces.map((face) => (
        <span key={face.userId} className="referral-face" title={face.name}>
          <CharacterImage kind="head" look={face.look} avatarId={face.avatarId ?? 1} name={face.name} />
        </span>
      ))}
    </span>
  );
}

export function InviteFriendCard({
  referral,
}: {
  /** The referral summary, when known. */
  referral: Referral | null;
}) {
  const { backend } = useServices();
  const [link, setLink] = useState<Link>({ phase: "loading" });
  const [note, setNote] = useState<string | null>(null);
  const load = useCallback(() => {
    setLink({ phase: "loading" });
    backend.shareInvite().then(
      (share) => setLink({ phase: "ready", url: share.url }),
      () => setLink({ phase: "failed" }),
    );
  }, [backend]);
  useEffect(load, [load]);
  useEffect(() => {
    if (!note) return;
    const timer = setTimeout(() => setNote(null), COPIED_MS);
    return () => clearTimeout(timer);
  }, [note]);
  const copy = async (url: string) => {
    try {
      await navigator.clipboard.writeText(url);
      setNote(F.copied);
    } catch {
      setNote(F.copyFailed);
    }
  };
  return (
    <section className="home-card referral-card" aria-label={F.region}>
      <div className="referral-head">
        <GemMark size={40} />
        <div>
          <h2 className="home-card-title">{F.region}</h2>
          <p className="home-card-line">{F.line}</p>
        </div>
      </div>
      {link.phase === "failed" ? (
        <InlineError size="sm" onRetry={load} retryLabel={F.retry}>
          {F.failed}
        </InlineError>
      ) : (
        <div className="referral-link">
          <span className="referral-url" aria-label={F.linkLabel}>
            {link.phase === "ready" ? linkText(link.url) : F.loading}
          </span>
          <Button
            size="sm"
            variant="secondary"
            disabled={link.phase !== "ready"}
            onClick={() => link.phase === "ready" && void copy(link.url)}
          >
            {F.copy}
          </Button>
        </div>
      )}
      {note && (
        <p className="home-card-note" role="status">
          {note}
        </p>
      )}
      {referral && referral.joinedCount > 0 && (
        <div className="referral-joined">
          <JoinedFaces faces={referral.faces} />
          <p className="home-card-note">{F.joined(referral.joinedCount, referral.gemsEarned)}</p>
        </div>
      )}
    </section>
  );
}

// ---- Recently ----------------------------------------------------------------------

export function RecentlyCard({ onSeeAll }: { onSeeAll: () => void }) {
  const { workroom } = useServices();
  const [visits, setVisits] = useState<VisitRow[] | null | "failed">(null);
  useEffect(() => {
    let alive = true;
    workroom.roomHistory(14).then(
      (rows) => alive && setVisits(rows.map(visitRowOf)),
      () => alive && setVisits("failed"),
    );
    return () => void (alive = false);
  }, [workroom]);
  if (visits === "failed") return null;
  const rows = visits ? recentRows(visits, R.newQuillmoor, R.left, R.here) : [];
  return (
    <section className="home-card recent-card" aria-label={R.region}>
      <header className="home-card-header">
        <h2 className="home-card-title">{R.region}</h2>
        <Button size="sm" variant="quiet" onClick={onSeeAll}>
          {R.seeAll}
        </Button>
      </header>
      {visits === null ? (
        <div role="status" aria-busy="true" aria-label={R.loading}>
          <Skeleton width="80%" />
          <Skeleton width="60%" />
        </div>
      ) : rows.length === 0 ? (
        <p className="home-card-line">{R.none}</p>
      ) : (
        <ul className="recent-list">
          {rows.map((row) => (
            <li key={row.key} className="recent-row">
              <span className="recent-name">{row.name}</span>
              <span className="recent-span">{row.span}</span>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

// ---- Done today ----------------------------------------------------------------------

const doneClock = (iso: string) => new Date(iso).toLocaleTimeString("en-US", { hour: "numeric", minute: "2-digit" });

export function DoneTodayCard({ lines, roomOpen }: { lines: readonly DoneLine[]; roomOpen: boolean }) {
  if (!roomOpen || lines.length === 0) return null;
  return (
    <ul className="home-card done-card" aria-label={DONE_TEXTS.region}>
      {lines.map((line) => (
        <li key={line.id} className={line.pending ? "done-line is-pending" : "done-line"}>
          <span className="done-check" aria-hidden="true">
            ✓
          </span>
          <span className="done-text">{line.text}</span>
          <span className="done-time">{doneClock(line.doneAt)}</span>
        </li>
      ))}
    </ul>
  );
}
