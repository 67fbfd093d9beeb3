// The overlay settings that both the tray panel and the main window's
// settings show.

import { shell } from "./shell";
import type { OverlayLayoutMode, OverlaySize } from "./snapshot";

const SIZES: ReadonlyArray<{ value: OverlaySize; label: string }> = [
  { value: "small", label: "Compact" },
  { value: "medium", label: "Standard" },
  { value: "large", label: "Expanded" },
];

export function SizeChoice({
  value,
  onChange,
  disabled = false,
}: {
  value: OverlaySize;
  onChange: (size: OverlaySize) => void;
  disabled?: boolean;
}) {
  return (
    <div role="group" aria-label="Size" className="segmented">
      {SIZES.map((size) => (
        <button
          key={size.value}
          type="button"
          aria-pressed={value === size.value}
          disabled={disabled}
          onClick={() => onChange(size.value)}
        >
          {size.label}
        </button>
      ))}
    </div>
  );
}

export function QuietSwitch({
  layout,
  onChange,
}: {
  layout: OverlayLayoutMode;
  onChange: (layout: OverlayLayoutMode) => void;
}) {
  return (
    <label className="switch">
      <input
        type="checkbox"
        checked={layout === "quiet"}
        onChange={(event) => onChange(event.target.checked ? "quiet" : "auto")}
      />
      Quiet
    </label>
  );
}

export function ResetPosition() {
  return (
    <button type="button" onClick={() => void shell.resetOverlayPosition()}>
      Reset position
    </button>
  );
}

export const MOCK_PEOPLE_CHOICES = [4, 8, 10] as const;

/** The choice a stored count shows as: 10 from 10 up, 8 from 8 up, else 4. */
export function mockPeopleChoice(count: number): (typeof MOCK_PEOPLE_CHOICES)[number] {
  return count >= 10 ? 10 : count >= 8 ? 8 : 4;
}

export function MockPeople({ count, onChange }: { count: number; onChange: (count: number) => void }) {
  const current = mockPeopleChoice(count);
  return (
    <div role="group" aria-label="Mock people" className="segmented">
      <span>Mock people</span>
      {MOCK_PEOPLE_CHOICES.map((choice) => (
        <button key={choice} type="button" aria-pressed={current === choice} onClick={() => onChange(choice)}>
          {choice}
        </button>
      ))}
    </div>
  );
}
