// A separator between the stage and the chat: drag with the primary button,
// arrow keys in 16 px steps, double-click to reset.

import { useRef, type KeyboardEvent, type PointerEvent } from "react";
import { cx } from "../../../ui/classNames";
import { SPLIT_STEP } from "./layoutRules";
import { PAGE_TEXTS } from "./roomPageTexts";

export interface SplitterProps {
  orientation: "vertical" | "horizontal";
  label: string;
  value: number;
  min: number;
  max: number;
  /** The new size from the pointer's travel since the press. */
  onDrag(size: number): void;
  onDragEnd(size: number): void;
  /** Arrow keys: the size after one step, final at once. */
  onStep(size: number): void;
  onReset(): void;
  /** Whether moving the pointer toward the start of the axis grows the size (the column does). */
  growsBackward: boolean;
}

export function Splitter(props: SplitterProps) {
  const { orientation, value } = props;
  const drag = useRef<{ at: number; start: number; last: number } | null>(null);
  const vertical = orientation === "vertical";
  const sizeFor = (pointer: number) => {
    const d = drag.current!;
    const travel = pointer - d.at;
    return props.growsBackward ? d.start - travel : d.start + travel;
  };
  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    event.preventDefault();
    event.currentTarget.setPointerCapture?.(event.pointerId);
    const at = vertical ? event.clientX : event.clientY;
    drag.current = { at, start: value, last: value };
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    if (!drag.current) return;
    const size = sizeFor(vertical ? event.clientX : event.clientY);
    drag.current.last = size;
    props.onDrag(size);
  };
  const onPointerUp = (event: PointerEvent<HTMLDivElement>) => {
    if (!drag.current) return;
    const size = sizeFor(vertical ? event.clientX : event.clientY);
    drag.current = null;
    props.onDragEnd(size);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const grow = vertical ? "ArrowLeft" : "ArrowDown";
    const shrink = vertical ? "ArrowRight" : "ArrowUp";
    if (event.key !== grow && event.key !== shrink) return;
    event.preventDefault();
    props.onStep(value + (event.key === grow ? SPLIT_STEP : -SPLIT_STEP));
  };
  return (
    <div
      role="separator"
      tabIndex={0}
      aria-orientation={orientation}
      aria-label={props.label}
      aria-valuenow={Math.round(value)}
      aria-valuemin={props.min}
      aria-valuemax={props.max}
      title={PAGE_TEXTS.resizeTip}
      className={cx("room-page-splitter", `is-${orientation}`, "ui-focus-ring")}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerUp}
      onPointerCancel={onPointerUp}
      onDoubleClick={props.onReset}
      onKeyDown={onKeyDown}
    />
  );
}
