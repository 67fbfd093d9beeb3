// The newest unread chat line, drawn in the bubble the layout made for it.

import type { StatusBubble } from "../../shared/overlayLayout";
import type { ChatNotice as Notice } from "./unread";
import "../../shared/overlayWidget/figures.css";

export function ChatNotice({ bubble, notice, glass }: { bubble: StatusBubble; notice: Notice; glass: boolean }) {
  const classes = ["chat-notice", notice.mention && "is-mention", glass && "is-glass"].filter(Boolean).join(" ");
  return (
    <div
      className={classes}
      style={{ position: "absolute", left: bubble.x, top: bubble.y, width: bubble.w, height: bubble.h }}
    >
      <span className="chat-notice-text">{notice.text}</span>
      {/* The hit area over it takes the click; this is what it looks like. */}
      <span className="chat-notice-dismiss" aria-label="Dismiss message" role="img">
        ×
      </span>
    </div>
  );
}

export function Toast({ text }: { text: string }) {
  return (
    <div className="overlay-toast" role="status">
      {text}
    </div>
  );
}
