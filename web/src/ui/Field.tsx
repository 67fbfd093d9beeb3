// Text fields, text areas and selects. The label always sits above the
// control (never a placeholder standing in for it); a hint or the error
// text sits below, with the character count at the right.

import { useId, useState, type ChangeEvent, type ComponentPropsWithRef, type ReactNode } from "react";
import { cx } from "./classNames";
import { Icon } from "./icons";
import "./kit.css";
import "./Field.css";

interface FrameProps {
  label: string;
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

function Frame({
  label,
  hint,
  error,
  limit,
  count,
  ids,
  children,
}: FrameProps & { count: number; ids: ReturnType<typeof useFrame>; children: ReactNode }) {
  const over = limit !== undefined && count > limit;
  return (
    <div className={cx("ui-field", !!error && "ui-field--error")}>
      <label className="ui-field-label" htmlFor={ids.controlId}>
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

function describedBy(ids: ReturnType<typeof useFrame>, limit: number | undefined, extra: string | undefined): string | undefined {
  return [ids.errorId, ids.hintId, limit !== undefined ? ids.counterId : undefined, extra].filter(Boolean).join(" ") || undefined;
}

/** Keeps the count for the counter whether the caller holds the value or the control does. */
function useCount(value: unknown, defaultValue: unknown): [number, (text: string) => void] {
  const [typed, setTyped] = useState(() => String(defaultValue ?? ""));
  const text = value === undefined ? typed : String(value);
  return [characterCount(text), setTyped];
}

export type TextFieldProps = FrameProps & Omit<ComponentPropsWithRef<"input">, "children">;

export function TextField({ label, hint, error, limit, className, onChange, ...input }: TextFieldProps) {
  const ids = useFrame({ label, hint, error });
  const [count, setTyped] = useCount(input.value, input.defaultValue);
  return (
    <Frame label={label} hint={hint} error={error} limit={limit} count={count} ids={ids}>
      <input
        type="text"
        {...input}
        id={ids.controlId}
        className={cx("ui-field-control", "ui-focus-ring", className)}
        aria-invalid={error ? true : input["aria-invalid"]}
        aria-describedby={describedBy(ids, limit, input["aria-describedby"])}
        onChange={(event: ChangeEvent<HTMLInputElement>) => {
          setTyped(event.target.value);
          onChange?.(event);
        }}
      />
    </Frame>
  );
}

export type TextAreaProps = FrameProps & Omit<ComponentPropsWithRef<"textarea">, "children">;

export function TextArea({ label, hint, error, limit, className, onChange, rows = 3, ...area }: TextAreaProps) {
  const ids = useFrame({ label, hint, error });
  const [count, setTyped] = useCount(area.value, area.defaultValue);
  return (
    <Frame label={label} hint={hint} error={error} limit={limit} count={count} ids={ids}>
      <textarea
        rows={rows}
        {...area}
        id={ids.controlId}
        className={cx("ui-field-control", "ui-field-control--area", "ui-focus-ring", className)}
        aria-invalid={error ? true : area["aria-invalid"]}
        aria-describedby={describedBy(ids, limit, area["aria-describedby"])}
        onChange={(event: ChangeEvent<HTMLTextAreaElement>) => {
          setTyped(event.target.value);
          onChange?.(event);
        }}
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
          id={ids.controlId}
          className={cx("ui-field-control", "ui-select-control", "ui-focus-ring", className)}
          aria-invalid={error ? true : select["aria-invalid"]}
          aria-describedby={describedBy(ids, undefined, select["aria-describedby"])}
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
