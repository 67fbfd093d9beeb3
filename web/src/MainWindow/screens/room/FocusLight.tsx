// The light of focus sessions: a lamp beside everyone whose focus runs, and,
// while the user focuses, the room dimmed around the beams. When the last
// beam ends the old beams stay while the light fades, so it never jumps.

import { useRef, type CSSProperties } from "react";
import { focusLamp } from "../../../shared/looks/builtInArt";
import { lightOpacity, type BeamBox } from "./scenePeople";

// One beam: narrow under the lamp's shade, wide at the floor, soft at the edges.
const BEAM_MASK = `url("data:image/svg+xml,${encodeURIComponent(
  `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 140" preserveAspectRatio="none">` +
    `<defs><filter id="s" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="4"/></filter></defs>` +
    `<path d="M36 10 L64 10 L96 136 L4 136 Z" fill="#000" filter="url(#s)"/></svg>`,
)}")`;

function useKept(beams: readonly BeamBox[]): readonly BeamBox[] {
  const kept = useRef<readonly BeamBox[]>([]);
  if (beams.length > 0) kept.current = beams;
  return beams.length > 0 ? beams : kept.current;
}

/** The dim layer over the stage, every beam cut out of it. */
export function FocusDim({
  beams,
  ownFocus,
  width,
  height,
  zIndex,
}: {
  beams: readonly BeamBox[];
  ownFocus: boolean;
  width: number;
  height: number;
  zIndex: number;
}) {
  const shown = useKept(beams);
  const { dim } = lightOpacity(beams.length, ownFocus);
  const mask: CSSProperties = {
    maskImage: [...shown.map(() => BEAM_MASK), "linear-gradient(#000 0 0)"].join(", "),
    maskPosition: [...shown.map((b) => `${b.x}px ${b.y}px`), "0 0"].join(", "),
    maskSize: [...shown.map((b) => `${b.width}px ${b.height}px`), `${width}px ${height}px`].join(", "),
    maskRepeat: "no-repeat",
    maskComposite: "exclude",
    WebkitMaskComposite: "xor",
  };
  return (
    <div
      className="scene-light-dim"
      aria-hidden="true"
      style={{ ...mask, opacity: dim, zIndex }}
      data-beams={beams.length}
    />
  );
}

/** A lamp at each beam, drawn behind its person so the figure stays in view. */
export function FocusLamps({
  beams,
  ownFocus,
  zOf,
}: {
  beams: readonly BeamBox[];
  ownFocus: boolean;
  zOf: (userId: string) => number;
}) {
  const shown = useKept(beams);
  const { lamp } = lightOpacity(beams.length, ownFocus);
  return shown.map((b) => (
    <img
      key={b.userId}
      className="scene-light-lamp"
      src={focusLamp()}
      alt=""
      aria-hidden="true"
      draggable={false}
      data-lamp={b.userId}
      style={{ left: b.x, top: b.y, width: b.width, height: b.height, opacity: lamp, zIndex: zOf(b.userId) }}
    />
  ));
}
