// The overlay settings that both the tray panel and the main window's
// settings show.

import { Button } from "../ui/Button";
import { Switch } from "../ui/Choice";
import { SegmentedControl } from "../ui/SegmentedControl";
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
    <SegmentedControl label="Size" size="sm" options={SIZES} value={value} onChange={onChange} disabled={disabled} />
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
    <Switch
      label="Quiet"
      checked={layout === "quiet"}
      onChange={(event) => onChange(event.target.checked ? "quiet" : "auto")}
    />
  );
}

export function ResetPosition() {
  return (
    <Button size="sm" onClick={() => void shell.resetOverlayPosition()}>
      Reset position
    </Button>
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
    <SegmentedControl
      label="Mock people"
      size="sm"
      options={MOCK_PEOPLE_CHOICES.map((choice) => ({ value: choice, label: String(choice) }))}
      value={current}
      onChange={(choice) => onChange(choice)}
    />
  );
}
