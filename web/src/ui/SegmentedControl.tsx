// A few mutually exclusive choices side by side (the overlay's "Size": Compact,
// Standard, Expanded). Each segment is a button pressed on the current value.

import { cx } from "./classNames";
import "./kit.css";
import "./SegmentedControl.css";

export interface Segment<V extends string | number> {
  value: V;
  label: string;
}

export function SegmentedControl<V extends string | number>({
  label,
  options,
  value,
  onChange,
  disabled = false,
  size = "md",
  force,
}: {
  /** Names the group for assistive technology. */
  label: string;
  options: readonly Segment<V>[];
  value: V;
  onChange: (value: V) => void;
  disabled?: boolean;
  size?: "sm" | "md";
  /** A state to show without the pointer, for the gallery: applied to the first segment not pressed. */
  force?: "hover" | "focus";
}) {
  const forced = options.find((option) => option.value !== value)?.value;
  return (
    <div role="group" aria-label={label} className={cx("ui-segmented", `ui-segmented--${size}`)}>
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          className="ui-segment ui-focus-ring"
          aria-pressed={option.value === value}
          disabled={disabled}
          data-force={force && option.value === forced ? force : undefined}
          onClick={() => onChange(option.value)}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}
