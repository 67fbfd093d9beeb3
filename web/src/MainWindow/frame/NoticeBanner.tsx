// The snapshot's one-shot notice ("Welcome back…") at the top of the main
// area for a few seconds; the user may dismiss it sooner. A new notice text
// starts a new banner.

import { useEffect, useState } from "react";
import { IconButton } from "../../ui/Button";
import { Icon } from "../../ui/icons";
import { FRAME_TEXTS } from "./frameTexts";

export const NOTICE_MS = 6000;

export function NoticeBanner({ text }: { text: string | null }) {
  const [shown, setShown] = useState<string | null>(null);
  useEffect(() => {
    if (!text) return;
    setShown(text);
    const timer = setTimeout(() => setShown(null), NOTICE_MS);
    return () => clearTimeout(timer);
  }, [text]);
  if (!shown) return null;
  return (
    <div className="frame-notice" role="status">
      <span className="frame-notice-icon" aria-hidden="true">
        <Icon name="info" />
      </span>
      <p className="frame-notice-text">{shown}</p>
      <IconButton size="sm" icon="close" label={FRAME_TEXTS.dismiss} tooltip={false} onClick={() => setShown(null)} />
    </div>
  );
}
