// Check boxes, radio groups and switches: the system's own inputs (so the
// keyboard, forms and assistive technology work as everywhere), drawn with
// the tokens.

import { useId, type ComponentPropsWithRef, type ReactNode } from "react";
import { cx } from "./classNames";
import { Icon } from "./icons";
import "./kit.css";
import "./Choice.css";

type InputProps = Omit<ComponentPropsWithRef<"input">, "type" | "children">;

function ChoiceText({ label, hint, hintId }: { label: ReactNode; hint?: ReactNode; hintId: string }) {
  return (
    <span className="ui-choice-text">
      <span className="ui-choice-label">{label}</span>
      {hint && (
        <span className="ui-choice-hint" id={hintId}>
          {hint}
        </span>
      )}
    </span>
  );
}

export function Checkbox({ label, hint, className, ...input }: InputProps & { label: ReactNode; hint?: ReactNode }) {
  const hintId = useId();
  return (
    <label className={cx("ui-choice", input.disabled && "ui-choice--disabled", className)}>
      <span className="ui-check">
        <input
          {...input}
          type="checkbox"
          className="ui-check-input ui-focus-ring"
          aria-describedby={hint ? hintId : undefined}
        />
        <span className="ui-check-mark">
          <Icon name="check" size={14} />
        </span>
      </span>
      <ChoiceText label={label} hint={hint} hintId={hintId} />
    </label>
  );
}

/** An on/off setting that takes effect at once. */
export function Switch({ label, hint, className, ...input }: InputProps & { label: ReactNode; hint?: ReactNode }) {
  const hintId = useId();
  return (
    <label className={cx("ui-choice", "ui-choice--switch", input.disabled && "ui-choice--disabled", className)}>
      <ChoiceText label={label} hint={hint} hintId={hintId} />
      <span className="ui-switch">
        <input
          {...input}
          type="checkbox"
          role="switch"
          className="ui-switch-input ui-focus-ring"
          aria-describedby={hint ? hintId : undefined}
        />
        <span className="ui-switch-thumb" />
      </span>
    </label>
  );
}

export interface RadioOption<V extends string> {
  value: V;
  label: ReactNode;
  hint?: ReactNode;
  disabled?: boolean;
}

/** One choice out of a few, all in view; arrow keys move between them. */
export function RadioGroup<V extends string>({
  label,
  options,
  value,
  onChange,
  disabled = false,
  force,
}: {
  label: string;
  options: readonly RadioOption<V>[];
  value: V | null;
  onChange: (value: V) => void;
  disabled?: boolean;
  /** A state to show without the pointer, for the gallery: applied to the first option. */
  force?: "hover" | "focus";
}) {
  const name = useId();
  return (
    <fieldset className="ui-radio-group" disabled={disabled}>
      <legend className="ui-radio-legend">{label}</legend>
      {options.map((option, index) => {
        const hintId = `${name}-${option.value}-hint`;
        return (
          <label key={option.value} className={cx("ui-choice", (disabled || option.disabled) && "ui-choice--disabled")}>
            <span className="ui-radio">
              <input
                type="radio"
                className="ui-radio-input ui-focus-ring"
                name={name}
                value={option.value}
                checked={value === option.value}
                disabled={option.disabled}
                aria-describedby={option.hint ? hintId : undefined}
                data-force={index === 0 ? force : undefined}
                onChange={() => onChange(option.value)}
              />
            </span>
            <ChoiceText label={option.label} hint={option.hint} hintId={hintId} />
          </label>
        );
      })}
    </fieldset>
  );
}
