// What shows while something loads: a spinner for a short wait in place (a
// busy button), skeletons in the shape of the content for a screen.

import type { CSSProperties } from "react";
import { cx } from "./classNames";
import "./kit.css";
import "./Spinner.css";

/** A turning ring in the current text colour. With a label it announces itself; without one it is decoration. */
export function Spinner({ label, size = "md" }: { label?: string; size?: "sm" | "md" | "lg" }) {
  return (
    <span
      className={cx("ui-spinner", `ui-spinner--${size}`)}
      role={label ? "status" : undefined}
      aria-label={label}
      aria-hidden={label ? undefined : true}
    />
  );
}

/** A soft block in the shape of content still to come; the region that holds it says it is busy. */
export function Skeleton({
  shape = "line",
  width,
  height,
}: {
  shape?: "line" | "block" | "circle";
  width?: number | string;
  height?: number | string;
}) {
  const style: CSSProperties = { width, height: shape === "circle" ? (height ?? width) : height };
  return <span className={cx("ui-skeleton", `ui-skeleton--${shape}`)} style={style} aria-hidden="true" />;
}
