// A sheet of one built screen: each of its states in a frame of the window's
// own size, side by side.

import { Sheet } from "../Sheet";
import type { ScreenSheetSpec } from "./screenState";

export function screenHref(id: string): string {
  return `?window=gallery&screen=${encodeURIComponent(id)}`;
}

export function ScreenSheet({ spec }: { spec: ScreenSheetSpec }) {
  return (
    <Sheet id={spec.id} title={spec.title} intro={spec.intro}>
      <div className="gallery-screens">
        {spec.states.map((state) => (
          <figure key={state.id} className="gallery-screen" style={{ width: state.size.width }}>
            <figcaption className="gallery-specimen-label">{state.title}</figcaption>
            <iframe
              className="gallery-screen-frame"
              src={screenHref(state.id)}
              title={`${spec.title}: ${state.title}`}
              width={state.size.width}
              height={state.size.height}
              data-screen-frame={state.id}
              loading="lazy"
            />
          </figure>
        ))}
      </div>
    </Sheet>
  );
}
