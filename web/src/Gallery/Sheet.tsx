// The gallery's page furniture: a sheet, its groups, and tables of states.

import type { ReactNode } from "react";

export function Sheet({
  id,
  title,
  intro,
  children,
}: {
  id: string;
  title: string;
  intro: string;
  children: ReactNode;
}) {
  return (
    <section className="gallery-sheet" data-sheet={id} aria-labelledby={`sheet-${id}`}>
      <header className="gallery-sheet-header">
        <h2 className="gallery-sheet-title" id={`sheet-${id}`}>
          {title}
        </h2>
        <p className="gallery-sheet-intro">{intro}</p>
      </header>
      {children}
    </section>
  );
}

export function Group({ title, children, surface = true }: { title: string; children: ReactNode; surface?: boolean }) {
  return (
    <div className="gallery-group">
      <h3 className="gallery-group-title">{title}</h3>
      <div className={surface ? "gallery-panel" : "gallery-panel gallery-panel--canvas"}>{children}</div>
    </div>
  );
}

/** Rows of one component by variant, columns by state. */
export function StateTable({
  caption,
  states,
  rows,
}: {
  caption: string;
  states: readonly string[];
  rows: ReadonlyArray<{ label: string; cells: readonly ReactNode[] }>;
}) {
  return (
    <table className="gallery-states">
      <caption className="ui-visually-hidden">{caption}</caption>
      <thead>
        <tr>
          <td />
          {states.map((state) => (
            <th key={state} scope="col">
              {state}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {rows.map((row) => (
          <tr key={row.label}>
            <th scope="row">{row.label}</th>
            {row.cells.map((cell, index) => (
              <td key={index}>{cell}</td>
            ))}
          </tr>
        ))}
      </tbody>
    </table>
  );
}

/** A labelled specimen in a wrapping row. */
export function Specimen({ label, children, wide = false }: { label: string; children: ReactNode; wide?: boolean }) {
  return (
    <figure className={wide ? "gallery-specimen gallery-specimen--wide" : "gallery-specimen"}>
      <figcaption className="gallery-specimen-label">{label}</figcaption>
      <div className="gallery-specimen-body">{children}</div>
    </figure>
  );
}

/** Specimens in as many columns as fit, or in two for wide ones (cards, toasts). */
export function Specimens({ children, columns }: { children: ReactNode; columns?: 2 }) {
  return <div className={columns ? "gallery-specimens gallery-specimens--two" : "gallery-specimens"}>{children}</div>;
}
