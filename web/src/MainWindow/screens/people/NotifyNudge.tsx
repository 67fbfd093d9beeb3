// "Notifications are off": a strip above the home and room pages while
// desktop notifications are switched off here or refused by the system,
// until the user dismisses it for good.

import { useState } from "react";
import { useNotifyPrefs } from "../../../shared/notify/notifyPrefs";
import { IconButton } from "../../../ui/Button";
import { LinkButton } from "../../../ui/Link";
import { NUDGE_TEXTS as T } from "./peopleTexts";
import "./NotifyNudge.css";

export const NUDGE_DISMISSED_KEY = "rarederuza.notifyNudgeDismissed";
/** The settings page needs a moment to draw before its notifications panel can be scrolled to. */
export const SETTINGS_SCROLL_MS = 60;

function readDismissed(): boolean {
  try {
    return localStorage.getItem(NUDGE_DISMISSED_KEY) === "1";
  } catch {
    return false;
  }
}

/** The page's own view of the permission: refused only when the system said so. */
function permissionRefused(): boolean {
  try {
    return globalThis.Notification?.permission === "denied";
  } catch {
    return false;
  }
}

export function nudgeShows(dismissed: boolean, enabled: boolean, refused: boolean): boolean {
  return !dismissed && (!enabled || refused);
}

export function NotifyNudge({ onSettings }: { onSettings: () => void }) {
  const [prefs] = useNotifyPrefs();
  const [dismissed, setDismissed] = useState(readDismissed);
  if (!nudgeShows(dismissed, prefs.enabled, permissionRefused())) return null;
  return (
    <NotifyNudgeStrip
      onSettings={() => {
        onSettings();
        setTimeout(() => {
          document.querySelector("[data-settings-panel='notifications']")?.scrollIntoView({ block: "start" });
        }, SETTINGS_SCROLL_MS);
      }}
      onDismiss={() => {
        try {
          localStorage.setItem(NUDGE_DISMISSED_KEY, "1");
        } catch {
          // Hidden for this session even when the flag cannot be stored.
        }
        setDismissed(true);
      }}
    />
  );
}

/** The strip itself, as drawn while it shows. */
export function NotifyNudgeStrip({ onSettings, onDismiss }: { onSettings: () => void; onDismiss: () => void }) {
  return (
    <div className="notify-nudge" role="status">
      <span title={T.tooltip}>{T.off}</span>
      <span aria-hidden="true">·</span>
      <LinkButton onClick={onSettings}>{T.openSettings}</LinkButton>
      <IconButton icon="close" size="sm" label={T.dismiss} onClick={onDismiss} />
    </div>
  );
}
