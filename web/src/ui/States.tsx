// What a screen shows when it has nothing yet, or could not load.

import type { ReactNode } from "react";
import { Button } from "./Button";
import { Icon } from "./icons";
import "./kit.css";
import "./States.css";

/** Nothing here yet: a picture or an emoji, one friendly line, and the one action that fills it. */
export function EmptyState({ picture, line, action }: { picture: ReactNode; line: ReactNode; action?: ReactNode }) {
  return (
    <div className="ui-empty">
      <div className="ui-empty-picture" aria-hidden="true">
        {picture}
      </div>
      <p className="ui-empty-line">{line}</p>
      {action && <div className="ui-empty-action">{action}</div>}
    </div>
  );
}

/** A banner with the error's own text and, when it can help, "Try again". */
export function InlineError({
  children,
  onRetry,
  retryLabel = "Try again",
  busy = false,
  size = "md",
}: {
  children: ReactNode;
  onRetry?: () => void;
  retryLabel?: string;
  busy?: boolean;
  /** sm inside forms and small windows. */
  size?: "sm" | "md";
}) {
  return (
    <div className={size === "sm" ? "ui-inline-error ui-inline-error--sm" : "ui-inline-error"} role="alert">
      <span className="ui-inline-error-icon">
        <Icon name="alert" />
      </span>
      <span className="ui-inline-error-text">{children}</span>
      {onRetry && (
        <Button size="sm" variant="secondary" busy={busy} onClick={onRetry}>
          {retryLabel}
        </Button>
      )}
    </div>
  );
}
