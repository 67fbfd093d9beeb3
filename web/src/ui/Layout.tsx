// Dividers and section headers: the structure inside a screen.

import type { ReactNode } from "react";
import "./kit.css";
import "./Layout.css";

/** A rule between blocks, or between choices with a word on it ("or"). */
export function Divider({ label }: { label?: string }) {
  if (!label) return <hr className="ui-divider" />;
  return (
    <div className="ui-divider-labelled" role="separator" aria-label={label}>
      <span className="ui-divider-line" />
      <span className="ui-divider-label" aria-hidden="true">
        {label}
      </span>
      <span className="ui-divider-line" />
    </div>
  );
}

/** A section's title at the left, its actions at the right, and an optional line under it. */
export function SectionHeader({
  title,
  description,
  actions,
  level = 2,
}: {
  title: ReactNode;
  description?: ReactNode;
  actions?: ReactNode;
  level?: 2 | 3;
}) {
  const Heading = level === 2 ? "h2" : "h3";
  return (
    <div className="ui-section-header">
      <div className="ui-section-header-text">
        <Heading className={`ui-section-title ui-section-title--h${level}`}>{title}</Heading>
        {description && <p className="ui-section-description">{description}</p>}
      </div>
      {actions && <div className="ui-section-actions">{actions}</div>}
    </div>
  );
}

/** Words for assistive technology only: what a glyph or an abbreviation stands for. */
export function VisuallyHidden({ children }: { children: ReactNode }) {
  return <span className="ui-visually-hidden">{children}</span>;
}
