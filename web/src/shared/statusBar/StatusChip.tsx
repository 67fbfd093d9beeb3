// The small coloured word beside a person's status: stuck, celebrating,
// away or focusing. A plain working status draws nothing unless a word is given.

import type { BuddyStatus } from "../snapshot";
import { capsWord, spokenWord, toneStyle } from "../statusWords";
import { VisuallyHidden } from "../../ui/Layout";
import "./statusChip.css";

export interface StatusChipProps {
  status: BuddyStatus;
  focusing?: boolean;
  focusMinutesLeft?: number | null;
  size?: "sm" | "md";
  word?: string;
}

export function StatusChip({ status, focusing = false, focusMinutesLeft, size = "md", word }: StatusChipProps) {
  const input = { status, focusing, focusMinutesLeft };
  const shown = word ?? capsWord(input);
  const label = word ?? spokenWord(input);
  if (!shown && !label) return null;
  const tone = toneStyle({ status, focusing });
  return (
    <span className={`status-chip ${size}`} data-tone={tone.tone} style={{ color: tone.buttonColour }}>
      {tone.icon && <span aria-hidden="true">{tone.icon} </span>}
      {/* The capitals are for the eye; assistive technology hears the spoken word. */}
      <span aria-hidden={label ? true : undefined}>{shown}</span>
      {label && <VisuallyHidden>{label}</VisuallyHidden>}
    </span>
  );
}

export function statusChip(props: StatusChipProps) {
  return <StatusChip {...props} />;
}
