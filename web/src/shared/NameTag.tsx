// A person's name tag: the name, their local time with a sun or a moon, and
// the profession on a second line. Screen readers hear it as one label.

import { MOON_COLOUR, nameTagLabel, SUN_COLOUR, type NameTag as NameTagModel } from "./nameTags";

export const SUN_GLYPH = "☀";
export const MOON_GLYPH = "☾";
const PROFESSION_GREY = "var(--grey, #636366)";

export function NameTag({ tag, faded = false }: { tag: NameTagModel; faded?: boolean }) {
  const clock = tag.time !== null && tag.daytime !== null;
  return (
    <div
      className={`name-tag${tag.twoLine ? " is-two-line" : ""}${faded ? " is-faded" : ""}`}
      role="img"
      aria-label={nameTagLabel(tag)}
      style={{
        display: "inline-flex",
        flexDirection: "column",
        boxSizing: "border-box",
        padding: tag.twoLine ? "4px 10px" : "2px 10px",
        borderRadius: tag.twoLine ? 12 : 999,
        fontSize: tag.type.fontPx,
        opacity: faded ? 0.5 : 1,
        whiteSpace: "nowrap",
      }}
    >
      <span className="name-tag-line" style={{ display: "inline-flex", alignItems: "center", gap: 4 }}>
        <span className="name-tag-name" style={{ fontWeight: 700 }}>
          {tag.name}
        </span>
        {clock && (
          <>
            <span
              className={tag.daytime ? "name-tag-sun" : "name-tag-moon"}
              aria-hidden="true"
              style={{ color: tag.daytime ? SUN_COLOUR : MOON_COLOUR }}
            >
              {tag.daytime ? SUN_GLYPH : MOON_GLYPH}
            </span>
            <span className="name-tag-time">{tag.time}</span>
          </>
        )}
      </span>
      {tag.twoLine && tag.profession !== null && (
        <span className="name-tag-profession" style={{ color: PROFESSION_GREY }}>
          {tag.profession}
        </span>
      )}
    </div>
  );
}
