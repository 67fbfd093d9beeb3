// Pieces both conversation cards draw: the back button, the presence line,
// the reply list with its loading and empty texts, the error line, and the
// "sit down" foot.

import type { ReactNode } from "react";
import { raisePageEvent } from "../../../shared/pageEvents";
import { Button } from "../../../ui/Button";
import { Skeleton } from "../../../ui/Spinner";
import { ReplyList } from "./ReplyList";
import type { ReplyList as Replies } from "./threadCard";
import type { ReplyRow } from "./threadReplies";
import { THREAD_TEXTS } from "./threadTexts";
import "./ThreadCard.css";

export function CardFrame({
  label,
  className,
  onBack,
  children,
}: {
  label: string;
  className?: string;
  onBack: () => void;
  children: ReactNode;
}) {
  return (
    // A group, not a landmark: the gallery shows several cards side by side.
    <div role="group" className={`hm-thread${className ? ` ${className}` : ""}`} aria-label={label}>
      <div className="hm-thread-top">
        <Button size="sm" variant="quiet" aria-label={THREAD_TEXTS.backLabel} onClick={onBack}>
          {THREAD_TEXTS.back}
        </Button>
      </div>
      {children}
    </div>
  );
}

export function Presence({ line }: { line: string | null }) {
  return line ? <p className="hm-thread-presence">{line}</p> : null;
}

export function Replies({
  list,
  rows,
  label,
  empty,
  earlier,
  error,
}: {
  list: Replies;
  rows: readonly ReplyRow[];
  label: string;
  /** The empty text, when the card shows one. */
  empty: string | null;
  earlier?: ReactNode;
  error: string | null;
}) {
  return (
    <div className="hm-thread-body">
      {earlier}
      {!list.loaded ? (
        <div className="hm-thread-loading" role="status" aria-busy="true">
          <p className="hm-thread-empty">{THREAD_TEXTS.loading}</p>
          <Skeleton width="70%" height={14} />
          <Skeleton width="48%" height={14} />
        </div>
      ) : rows.length === 0 ? (
        empty && <p className="hm-thread-empty">{empty}</p>
      ) : (
        <ReplyList rows={rows} label={label} />
      )}
      {error && (
        <p className="hm-thread-error" role="alert">
          {error}
        </p>
      )}
    </div>
  );
}

export function SitFoot({ busy }: { busy: boolean }) {
  return (
    <Button variant="primary" block disabled={busy} onClick={() => raisePageEvent("qm:sit-card-open")}>
      {THREAD_TEXTS.sitToReply}
    </Button>
  );
}
