// The kit's gallery (development and test builds only): every component in
// every state on one sheet per family, for people to look at with each change
// to the kit and for the browser test that screenshots and checks them.
// ?window=gallery shows all sheets; &sheet=<id> shows one.

import { ViewLayers } from "../shared/viewLayers";
import { ScreenFrame } from "./screens/ScreenFrame";
import { kitSheets, screenSheets, screenState, type GallerySheet } from "./sheets";
import "./gallery.css";

function sheetHref(id: string): string {
  return `?window=gallery&sheet=${encodeURIComponent(id)}`;
}

function SheetLinks({
  title,
  sheets,
  current,
}: {
  title: string;
  sheets: readonly GallerySheet[];
  current: string | null;
}) {
  if (sheets.length === 0) return null;
  return (
    <>
      <h2 className="gallery-rail-heading">{title}</h2>
      <ul className="gallery-rail-links">
        {sheets.map((sheet) => (
          <li key={sheet.id}>
            <a
              className="gallery-rail-link"
              href={sheetHref(sheet.id)}
              aria-current={sheet.id === current ? "page" : undefined}
            >
              {sheet.title}
            </a>
          </li>
        ))}
      </ul>
    </>
  );
}

export function Gallery() {
  const query = new URLSearchParams(location.search);
  const screen = query.get("screen");
  const state = screen ? screenState(screen) : undefined;
  if (state) return <ScreenFrame state={state} />;
  const current = query.get("sheet");
  const all = [...kitSheets, ...screenSheets];
  const shown = current ? all.filter((sheet) => sheet.id === current) : all;
  return (
    // The page's own dismiss stack closes the kit's layers, as in the product.
    <ViewLayers>
      <div className="gallery" data-testid="gallery-view">
        <nav className="gallery-rail" aria-label="Sheets">
          <a className="gallery-wordmark" href="?window=gallery">
            Rarederuza
          </a>
          <p className="gallery-rail-caption">Component gallery</p>
          <SheetLinks title="Kit" sheets={kitSheets} current={current} />
          <SheetLinks title="Screens" sheets={screenSheets} current={current} />
        </nav>
        {/* Focusable, so the keyboard can scroll a sheet of frames too. */}
        <main className="gallery-main" tabIndex={0}>
          <h1 className="ui-visually-hidden">Component gallery</h1>
          {shown.map(({ id, Sheet }) => (
            <Sheet key={id} />
          ))}
        </main>
      </div>
    </ViewLayers>
  );
}
