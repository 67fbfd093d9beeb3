// A person's head in a round slot. A missing or broken picture shows the
// first letter of their name on a soft disc, never a broken-image icon.

import { useState } from "react";
import { cx } from "./classNames";
import type { Tone } from "./Pill";
import "./kit.css";
import "./Avatar.css";

export type AvatarSize = "sm" | "md" | "lg" | "xl";

/** The letter a name shows on its disc: its first character, in capitals. */
export function initialOf(name: string): string {
  const first = [...name.trim()][0];
  return first ? first.toLocaleUpperCase() : "?";
}

export function Avatar({
  name,
  src,
  size = "md",
  ring,
  decorative = false,
}: {
  name: string;
  src?: string | null;
  size?: AvatarSize;
  /** A ring in a status tone round the head. */
  ring?: Exclude<Tone, "neutral" | "accent">;
  /** Set where the name is written beside the head, so it is not read twice. */
  decorative?: boolean;
}) {
  const [failed, setFailed] = useState<string | null>(null);
  const showImage = !!src && failed !== src;
  const label = decorative ? undefined : name;
  return (
    <span className={cx("ui-avatar", `ui-avatar--${size}`, ring && `ui-avatar--ring ui-ring--${ring}`)}>
      {showImage ? (
        <img className="ui-avatar-image" src={src} alt={label ?? ""} draggable={false} onError={() => setFailed(src)} />
      ) : (
        <span
          className="ui-avatar-letter"
          role={label ? "img" : undefined}
          aria-label={label}
          aria-hidden={label ? undefined : true}
        >
          {initialOf(name)}
        </span>
      )}
    </span>
  );
}
