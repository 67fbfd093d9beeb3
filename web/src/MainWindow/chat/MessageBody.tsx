// A message body with its mentions drawn. Every part is a text node: a body
// is never read as markup, and a mention is a span around its own text.

import type { MessageSegment } from "./mentions";

export function MessageBody({ segments }: { segments: readonly MessageSegment[] }) {
  if (!segments.some((s) => s.mention)) return <>{segments.map((s) => s.text).join("")}</>;
  return (
    <>
      {segments.map((segment, i) =>
        segment.mention ? (
          <span key={i} className={segment.mention.isMe ? "hm-mention is-me" : "hm-mention"}>
            {segment.text}
          </span>
        ) : (
          segment.text
        ),
      )}
    </>
  );
}
