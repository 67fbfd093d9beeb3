// The notifications panel: the device's on/off switch (asking the desktop
// first), the account's kinds and quiet hours, and the "when people are
// here" share flag. Every change shows at once and is stored; a failed save
// puts back only what it changed.

import { useEffect, useState } from "react";
import { isNative } from "../../../shared/bridge";
import { requestNotificationPermission } from "../../../shared/notify/desktopNotify";
import { readNotifyPrefs, setNotifyPrefs, useNotifyPrefs } from "../../../shared/notify/notifyPrefs";
import { readQuietHours, setQuietHours, useQuietHours, type QuietHours } from "../../../shared/notify/quietHours";
import { Card } from "../../../ui/Card";
import { Switch } from "../../../ui/Choice";
import { SectionHeader } from "../../../ui/Layout";
import { InlineError } from "../../../ui/States";
import type { BackendFacade } from "../../backend/backendFacade";
import { QuietHoursControl } from "./QuietHoursControl";
import { NOTIFY_TEXTS as T, SETTINGS_TEXTS } from "./settingsTexts";
import { mergeAccountKinds, NOTIFY_KINDS, saveKind, type NotifyKind } from "./settingsView";

export type NotifyBackend = Pick<
  BackendFacade,
  "getPushPrefs" | "setPushPref" | "setHeadsUp" | "setQuietHours" | "setShareUsualHours"
>;

export interface NotificationsPanelProps {
  inbox: NotifyBackend;
  /** The desktop's answer before notifications are switched on; outside the shell there is nothing to ask. */
  askPermission?: () => Promise<boolean>;
}

const askTheDesktop = async () => !isNative() || (await requestNotificationPermission());

export function NotificationsPanel({ inbox, askPermission = askTheDesktop }: NotificationsPanelProps) {
  const [prefs, updatePrefs] = useNotifyPrefs();
  const quiet = useQuietHours();
  const [share, setShare] = useState<boolean | null>(null);
  const [loadFailed, setLoadFailed] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [asking, setAsking] = useState(false);

  useEffect(() => {
    let live = true;
    inbox.getPushPrefs().then(
      (account) => {
        if (!live) return;
        setNotifyPrefs(mergeAccountKinds(readNotifyPrefs(), account));
        setQuietHours({ on: account.quietOn, start: account.quietStart, end: account.quietEnd });
        setShare(account.shareUsualHours);
      },
      () => live && setLoadFailed(true),
    );
    return () => {
      live = false;
    };
  }, [inbox]);

  const switchShown = async (on: boolean) => {
    setError(null);
    if (!on) return updatePrefs({ enabled: false });
    setAsking(true);
    const allowed = await askPermission().catch(() => false);
    setAsking(false);
    if (allowed) updatePrefs({ enabled: true });
    else setError(T.refused);
  };

  const switchKind = (key: NotifyKind, on: boolean) => {
    const before = prefs[key];
    setError(null);
    updatePrefs({ [key]: on });
    saveKind(inbox, key, on).catch(() => {
      updatePrefs({ [key]: before });
      setError(SETTINGS_TEXTS.saveFailed);
    });
  };

  const changeQuiet = (next: QuietHours) => {
    const before = readQuietHours();
    setError(null);
    setQuietHours(next);
    inbox.setQuietHours(next.on, next.start, next.end).catch(() => {
      setQuietHours(before);
      setError(SETTINGS_TEXTS.saveFailed);
    });
  };

  const switchShare = (on: boolean) => {
    setError(null);
    setShare(on);
    inbox.setShareUsualHours(on).catch(() => {
      setShare(!on);
      setError(SETTINGS_TEXTS.saveFailed);
    });
  };

  const off = !prefs.enabled;
  return (
    <section className="settings-section" data-settings-panel="notifications" aria-labelledby="settings-notify">
      <div id="settings-notify">
        <SectionHeader title={T.heading} />
      </div>
      <Card className="settings-card">
        <Switch
          label={T.show}
          hint={T.showHint}
          checked={prefs.enabled}
          disabled={asking}
          onChange={(event) => void switchShown(event.target.checked)}
        />
        <p className="settings-note">{T.followsAccount}</p>
        {loadFailed && <InlineError size="sm">{T.loadFailed}</InlineError>}
        <div className="settings-kinds" role="group" aria-label={T.heading}>
          {NOTIFY_KINDS.map((kind) => (
            <Switch
              key={kind.key}
              label={kind.label}
              checked={prefs[kind.key]}
              disabled={off}
              onChange={(event) => switchKind(kind.key, event.target.checked)}
            />
          ))}
        </div>
        <QuietHoursControl value={quiet} disabled={off} onChange={changeQuiet} />
        <Switch
          label={T.share}
          checked={share ?? false}
          disabled={share === null}
          onChange={(event) => switchShare(event.target.checked)}
        />
        {error && (
          <div aria-live="polite">
            <InlineError size="sm">{error}</InlineError>
          </div>
        )}
      </Card>
    </section>
  );
}
