import { useState } from "react";
import { Checkbox, RadioGroup, Switch } from "../../ui/Choice";
import { SegmentedControl } from "../../ui/SegmentedControl";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";

const SIZES = [
  { value: "small", label: "Compact" },
  { value: "medium", label: "Standard" },
  { value: "large", label: "Expanded" },
] as const;

const LENGTHS = [
  { value: "25", label: "25 minutes" },
  { value: "50", label: "50 minutes", hint: "A long stretch with one break" },
  { value: "90", label: "90 minutes" },
  { value: "0", label: "No timer" },
] as const;

export function ChoicesSheet() {
  const [size, setSize] = useState<string>("medium");
  const [length, setLength] = useState<string>("50");
  const [quiet, setQuiet] = useState(true);
  const [sounds, setSounds] = useState(false);
  return (
    <Sheet
      id="choices"
      title="Choices"
      intro="Check boxes, radio groups, switches and segmented controls: the system's own inputs, drawn with the tokens."
    >
      <Group title="Check boxes">
        <Specimens>
          <Specimen label="Off">
            <Checkbox label="Show my status" />
          </Specimen>
          <Specimen label="On">
            <Checkbox label="Show my status" defaultChecked />
          </Specimen>
          <Specimen label="Hover">
            <Checkbox label="Show my status" data-force="hover" />
          </Specimen>
          <Specimen label="Focus">
            <Checkbox label="Show my status" defaultChecked data-force="focus" />
          </Specimen>
          <Specimen label="Disabled">
            <Checkbox label="Show my status" disabled />
          </Specimen>
          <Specimen label="Disabled, on">
            <Checkbox label="Show my status" disabled defaultChecked />
          </Specimen>
          <Specimen label="With a hint" wide>
            <Checkbox label="Remind me at the end" hint="A soft chime when the session ends" defaultChecked />
          </Specimen>
        </Specimens>
      </Group>
      <Group title="Radio groups">
        <Specimens>
          <Specimen label="Rest" wide>
            <RadioGroup label="Focus length" options={LENGTHS} value={length} onChange={setLength} />
          </Specimen>
          <Specimen label="Hover and focus" wide>
            <RadioGroup
              label="Focus length"
              options={LENGTHS.slice(0, 2)}
              value="50"
              onChange={() => {}}
              force="focus"
            />
            <RadioGroup
              label="Focus length"
              options={LENGTHS.slice(0, 2)}
              value="50"
              onChange={() => {}}
              force="hover"
            />
          </Specimen>
          <Specimen label="Disabled" wide>
            <RadioGroup label="Focus length" options={LENGTHS.slice(0, 2)} value="25" onChange={() => {}} disabled />
          </Specimen>
        </Specimens>
      </Group>
      <Group title="Switches">
        <Specimens>
          <Specimen label="On">
            <Switch label="Quiet" checked={quiet} onChange={(event) => setQuiet(event.target.checked)} />
          </Specimen>
          <Specimen label="Off">
            <Switch label="Sounds" checked={sounds} onChange={(event) => setSounds(event.target.checked)} />
          </Specimen>
          <Specimen label="Hover">
            <Switch label="Sounds" data-force="hover" />
          </Specimen>
          <Specimen label="Focus">
            <Switch label="Quiet" defaultChecked data-force="focus" />
          </Specimen>
          <Specimen label="Disabled">
            <Switch label="Quiet" disabled />
          </Specimen>
          <Specimen label="Disabled, on">
            <Switch label="Quiet" disabled defaultChecked />
          </Specimen>
          <Specimen label="With a hint" wide>
            <Switch label="Start with the computer" hint="Opens in the tray when you sign in" defaultChecked />
          </Specimen>
        </Specimens>
      </Group>
      <Group title="Segmented controls">
        <Specimens>
          <Specimen label="Rest">
            <SegmentedControl label="Size" options={SIZES} value={size} onChange={setSize} />
          </Specimen>
          <Specimen label="Hover">
            <SegmentedControl label="Size" options={SIZES} value="medium" onChange={() => {}} force="hover" />
          </Specimen>
          <Specimen label="Focus">
            <SegmentedControl label="Size" options={SIZES} value="medium" onChange={() => {}} force="focus" />
          </Specimen>
          <Specimen label="Disabled">
            <SegmentedControl label="Size" options={SIZES} value="medium" onChange={() => {}} disabled />
          </Specimen>
          <Specimen label="Small">
            <SegmentedControl
              label="Mock people"
              options={[4, 8, 10].map((n) => ({ value: n, label: String(n) }))}
              value={8}
              onChange={() => {}}
              size="sm"
            />
          </Specimen>
        </Specimens>
      </Group>
    </Sheet>
  );
}
