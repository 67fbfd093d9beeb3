// The pill under a companion: a dot and border in the tone's colour, the name
// in bold and, for a state plate, the state in a lighter weight after it.

import type { CSSProperties } from "react";
import { PLATE_COLOURS, plateParts, type PlateTone } from "./nameTags";

export const PLATE_HEIGHT = 26;
export const PLATE_MAX_WIDTH = 180;

/** The tone's colour, letting the page's style sheet override it. */
export function plateColour(tone: PlateTone): string {
  const { colour, cssVar } = PLATE_COLOURS[tone];
  return `var(${cssVar}, ${colour})`;
}

export function NamePlate({ text, tone }: { text: string; tone: PlateTone }) {
  const { name, rest, state } = plateParts(text);
  const colour = plateColour(tone);
  const plate: CSSProperties = {
    display: "inline-flex",
    alignItems: "center",
    gap: 6,
    boxSizing: "border-box",
    height: PLATE_HEIGHT,
    maxWidth: PLATE_MAX_WIDTH,
    padding: "0 10px",
    border: `2px solid ${colour}`,
    borderRadius: PLATE_HEIGHT / 2,
    whiteSpace: "nowrap",
    overflow: "hidden",
  };
  return (
    <div className={state ? "state-plate" : "name-plate"} data-tone={tone} style={plate}>
      <span
        className="plate-dot"
        aria-hidden="true"
        style={{ flex: "none", width: 8, height: 8, borderRadius: "50%", background: colour }}
      />
      <span className="plate-name" style={{ fontWeight: 700, flex: "none" }}>
        {name}
      </span>
      {rest !== null && (
        <span
          className="plate-rest"
          style={{ fontWeight: 400, opacity: 0.75, overflow: "hidden", textOverflow: "ellipsis" }}
        >
          {rest}
        </span>
      )}
    </div>
  );
}
