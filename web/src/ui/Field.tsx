// Text fields, text areas and selects. The label always sits above the
// control (never a placeholder standing in for it); a hint or the error
// text sits below, with the character count at the right.

import {
  useId,
  useState,
  type AriaAttributes,
  type ChangeEvent,
  type ComponentPropsWithRef,
  type ReactNode,
} from "react";
import { cx } from "./classNames";
import { Icon } from "./icons";
import "./kit.css";
import "./Field.css";

interface FrameProps {
  label: string;
  /** Keeps the label for assistive technology only, where a heading just above already names the field. */
  hideLabel?: boolean;
  hint?: ReactNode;
  /** Replaces the hint and marks the control invalid. */
  error?: ReactNode;
  /** The most characters the text may have; shows "count/limit". */
  limit?: number;
}

/** Characters as a person counts them (an emoji is one). */
export function characterCount(text: string): number {
  return [...text].length;
}

function useFrame({ hint, error }: FrameProps) {
  const id = useId();
  const hintId = hint && !error ? `${id}-hint` : undefined;
  const errorId = error ? `${id}-error` : undefined;
  const counterId = `${id}-count`;
  return { controlId: `${id}-control`, hintId, errorId, counterId };
}

type Ids = ReturnType<typeof useFrame>;

function Frame({
  label,
  hideLabel = false,
  hint,
  error,
  limit,
  count,
  ids,
  children,
}: FrameProps & { count: number; ids: Ids; children: ReactNode }) {
  const over = limit !== undefined && count > limit;
  return (
    <div className={cx("ui-field", !!error && "ui-field--error")}>
      <label className={hideLabel ? "ui-visually-hidden" : "ui-field-label"} htmlFor={ids.controlId}>
        {label}
      </label>
      {children}
      {(hint || error || limit !== undefined) && (
        <div className="ui-field-below">
          {error ? (
            <span className="ui-field-error" id={ids.errorId}>
              <Icon name="alert" size={14} />
              {error}
            </span>
          ) : (
            <span className="ui-field-hint" id={ids.hintId}>
              {hint}
            </span>
          )}
          {limit !== undefined && (
            <span className={cx("ui-field-counter", over && "ui-field-counter--over")} id={ids.counterId}>
              {count}/{limit}
            </span>
          )}
        </div>
      )}
    </div>
  );
}

/** What ties a control to its frame: its id, whether it is invalid, and what describes it. */
function wiring(
  ids: Ids,
  error: ReactNode,
  limit: number | undefined,
  own: { "aria-invalid"?: AriaAttributes["aria-invalid"]; "aria-describedby"?: string },
) {
  const describedBy = [
    ids.errorId,
    ids.hintId,
    limit !== undefined ? ids.counterId : undefined,
    own["aria-describedby"],
  ]
    .filter(Boolean)
    .join(" ");
  return {
    id: ids.controlId,
    "aria-invalid": error ? true : own["aria-invalid"],
    "aria-describedby": describedBy || undefined,
  };
}

/** Counts what is typed, whether the caller holds the value or the control does, and passes each change on. */
function useTypedCount<E extends HTMLInputElement | HTMLTextAreaElement>(
  value: unknown,
  defaultValue: unknown,
  onChange?: (event: ChangeEvent<E>) => void,
) {
  const [typed, setTyped] = useState(() => String(defaultValue ?? ""));
  const count = characterCount(value === undefined ? typed : String(value));
  const change = (event: ChangeEvent<E>) => {
    setTyped(event.target.value);
    onChange?.(event);
  };
  return [count, change] as const;
}

export type TextFieldProps = FrameProps & Omit<ComponentPropsWithRef<"input">, "children">;

export function TextField({ label, hideLabel, hint, error, limit, className, onChange, ...input }: TextFieldProps) {
  const ids = useFrame({ label, hint, error });
  const [count, change] = useTypedCount(input.value, input.defaultValue, onChange);
  return (
    <Frame label={label} hideLabel={hideLabel} hint={hint} error={error} limit={limit} count={count} ids={ids}>
      <input
        type="text"
        {...input}
        {...wiring(ids, error, limit, input)}
        className={cx("ui-field-control", "ui-focus-ring", className)}
        onChange={change}
      />
    </Frame>
  );
}

export type TextAreaProps = FrameProps & Omit<ComponentPropsWithRef<"textarea">, "children">;

export function TextArea({ label, hint, error, limit, className, onChange, rows = 3, ...area }: TextAreaProps) {
  const ids = useFrame({ label, hint, error });
  const [count, change] = useTypedCount(area.value, area.defaultValue, onChange);
  return (
    <Frame label={label} hint={hint} error={error} limit={limit} count={count} ids={ids}>
      <textarea
        rows={rows}
        {...area}
        {...wiring(ids, error, limit, area)}
        className={cx("ui-field-control", "ui-field-control--area", "ui-focus-ring", className)}
        onChange={change}
      />
    </Frame>
  );
}

export interface SelectOption {
  value: string;
  label: string;
  disabled?: boolean;
}

export type SelectProps = Omit<FrameProps, "limit"> &
  Omit<ComponentPropsWithRef<"select">, "children" | "onChange"> & {
    options: readonly SelectOption[];
    onChange?: (value: string) => void;
  };

/** The system's own drop-down list, drawn like the other fields. */
export function Select({ label, hint, error, options, className, onChange, ...select }: SelectProps) {
  const ids = useFrame({ label, hint, error });
  return (
    <Frame label={label} hint={hint} error={error} count={0} ids={ids}>
      <span className="ui-select">
        <select
          {...select}
          {...wiring(ids, error, undefined, select)}
          className={cx("ui-field-control", "ui-select-control", "ui-focus-ring", className)}
          onChange={(event) => onChange?.(event.target.value)}
        >
          {options.map((option) => (
            <option key={option.value} value={option.value} disabled={option.disabled}>
              {option.label}
            </option>
          ))}
        </select>
        <span className="ui-select-chevron">
          <Icon name="chevron-down" />
        </span>
      </span>
    </Frame>
  );
}
