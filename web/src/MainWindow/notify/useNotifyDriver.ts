// Runs the desktop-notification driver for the main window's life, fed with
// every snapshot the window sees.

import { useEffect } from "react";
import { onNewNotification, showNotification, takeTarget } from "../../shared/notify/desktopNotify";
import { readNotifyPrefs, setNotifyPrefs } from "../../shared/notify/notifyPrefs";
import { readQuietHours, setQuietHours } from "../../shared/notify/quietHours";
import { isChatVisible, isWindowFocused, onWindowFocus, startWindowFocus } from "../../shared/notify/windowFocus";
import { raisePageEvent } from "../../shared/pageEvents";
import { deviceTimeZone } from "../../shared/time/timeZone";
import { useServices } from "../root/services";
import { NotifyDriver } from "./notifyDriver";

export function useNotifyDriver(): void {
  const { backend, scheduler, snapshots } = useServices();
  useEffect(() => {
    const driver = new NotifyDriver({
      backend,
      show: showNotification,
      now: Date.now,
      zone: deviceTimeZone,
      scheduler,
      prefs: { read: readNotifyPrefs, write: setNotifyPrefs },
      quiet: { read: readQuietHours, write: setQuietHours },
      focus: { read: isWindowFocused, onChange: onWindowFocus, start: startWindowFocus },
      chatVisible: isChatVisible,
      takeMentionTarget: takeTarget,
      onNewRow: onNewNotification,
      open: (target) => raisePageEvent("rarederuza:notify-open", target),
    });
    const stop = driver.start();
    const feed = () => driver.onSnapshot(snapshots.current());
    feed();
    const unsubscribe = snapshots.subscribe(feed);
    return () => {
      unsubscribe();
      stop();
    };
  }, [backend, scheduler, snapshots]);
}
