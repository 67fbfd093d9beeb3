// The overlay style picker: one card per style, with its preview, name and hint.

import { useId, type ReactNode } from "react";
import { OVERLAY_STYLES, STYLE_LABELS } from "../../../shared/overlayLayout/records";
import type { OverlayStyleName } from "../../../shared/snapshot";
import { BUDDIES_TEXTS } from "./settingsTexts";

const STYLE_HINTS: Readonly<Record<OverlayStyleName, string>> = {
  desk: "Little figures at desks, with their lines",
  bar: "A slim strip of faces, top of the screen",
  stack: "Faces down the edge of the screen",
};

const OVERLAY_STYLE_CHOICES = OVERLAY_STYLES.map((style) => ({
  style,
  name: STYLE_LABELS[style],
  hint: STYLE_HINTS[style],
}));

export interface StylePickerProps {
  value: OverlayStyleName;
  onChange: (style: OverlayStyleName) => void;
  /** What each card shows above its name. */
  preview?: (style: OverlayStyleName) => ReactNode;
}

export function StylePicker({ value, onChange, preview }: StylePickerProps) {
  const name = useId();
  return (
    <fieldset className="settings-styles">
      <legend className="settings-subheading">{BUDDIES_TEXTS.style}</legend>
      <div className="settings-style-cards" role="radiogroup" aria-label={BUDDIES_TEXTS.style}>
        {OVERLAY_STYLE_CHOICES.map((option) => (
          <label
            key={option.style}
            className={`settings-style-card${value === option.style ? " settings-style-card--on" : ""}`}
          >
            <input
              type="radio"
              className="settings-style-input ui-focus-ring"
              name={name}
              value={option.style}
              checked={value === option.style}
              aria-describedby={`${name}-${option.style}`}
              onChange={() => onChange(option.style)}
            />
            {preview?.(option.style)}
            <span className="settings-style-name">{option.name}</span>
            <span className="settings-style-hint" id={`${name}-${option.style}`}>
              {option.hint}
            </span>
          </label>
        ))}
      </div>
    </fieldset>
  );
}
