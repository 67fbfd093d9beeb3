// The strip above the chat of the people who are stuck and not helped yet.
// Its open state belongs to the caller, so it survives a tab switch.

import { Button } from "../../../ui/Button";
import { CHAT_TEXTS } from "./chatTexts";
import type { StripView } from "./chatView";

export function StuckStrip({
  strip,
  expanded,
  onExpanded,
  onOpen,
}: {
  strip: StripView;
  expanded: boolean;
  onExpanded: (open: boolean) => void;
  onOpen: (userId: string) => void;
}) {
  if (!strip) return null;
  if (strip.kind === "one")
    return (
      <div role="group" className="hm-stuck-strip" aria-label={CHAT_TEXTS.stripLabel}>
        <span className="hm-stuck-strip-text">
          <span aria-hidden="true">✋ </span>
          {strip.text}
        </span>
        <Button size="sm" variant="help" aria-label={strip.open} onClick={() => onOpen(strip.userId)}>
          {CHAT_TEXTS.open}
        </Button>
      </div>
    );
  return (
    <div role="group" className="hm-stuck-strip is-many" aria-label={CHAT_TEXTS.stripLabel}>
      <button
        type="button"
        className="hm-stuck-strip-toggle ui-focus-ring"
        aria-expanded={expanded}
        onClick={() => onExpanded(!expanded)}
      >
        <span className="hm-stuck-strip-text">
          <span aria-hidden="true">✋ </span>
          {strip.label}
        </span>
        <span aria-hidden="true">{expanded ? "▴" : "▾"}</span>
      </button>
      {expanded && (
        <ul className="hm-stuck-strip-list">
          {strip.rows.map((row) => (
            <li key={row.userId}>
              <button type="button" className="hm-stuck-strip-row ui-focus-ring" onClick={() => onOpen(row.userId)}>
                <span className="hm-stuck-strip-name">{row.name}</span>
                <span className="hm-stuck-strip-replies">{row.replies}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
