import { useState } from "react";
import { builtInHead } from "../../shared/looks/builtInArt";
import { Avatar } from "../../ui/Avatar";
import { KeyHint } from "../../ui/KeyHint";
import { Badge, Chip, StatusPill, type Tone } from "../../ui/Pill";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";

const TONES: ReadonlyArray<{ tone: Tone; word: string }> = [
  { tone: "working", word: "Working" },
  { tone: "stuck", word: "Stuck" },
  { tone: "win", word: "Celebrating" },
  { tone: "focus", word: "Focus" },
  { tone: "away", word: "Away" },
  { tone: "neutral", word: "Offline" },
  { tone: "accent", word: "New" },
];

const RINGS = ["working", "stuck", "win", "focus", "away"] as const;

export function LabelsSheet() {
  const [picked, setPicked] = useState<readonly string[]>(["Design"]);
  const toggle = (name: string) =>
    setPicked((now) => (now.includes(name) ? now.filter((n) => n !== name) : [...now, name]));
  return (
    <Sheet
      id="labels"
      title="Pills, badges and heads"
      intro="Colour means something here: who is working, stuck, celebrating, focusing or away."
    >
      <Group title="Status pills">
        <Specimens>
          {TONES.map(({ tone, word }) => (
            <Specimen key={tone} label={tone}>
              <StatusPill tone={tone}>{word}</StatusPill>
              <StatusPill tone={tone} size="sm">
                {word}
              </StatusPill>
            </Specimen>
          ))}
        </Specimens>
      </Group>
      <Group title="Chips">
        <Specimens>
          <Specimen label="Choices">
            {["Design", "Writing", "Code"].map((name) => (
              <Chip key={name} selected={picked.includes(name)} onClick={() => toggle(name)}>
                {name}
              </Chip>
            ))}
          </Specimen>
          <Specimen label="Hover">
            <Chip onClick={() => {}} data-force="hover">
              Design
            </Chip>
          </Specimen>
          <Specimen label="Focus">
            <Chip onClick={() => {}} selected data-force="focus">
              Design
            </Chip>
          </Specimen>
          <Specimen label="Disabled">
            <Chip onClick={() => {}} disabled>
              Design
            </Chip>
          </Specimen>
          <Specimen label="Labels, removable">
            <Chip tone="win">Shipped</Chip>
            <Chip onRemove={() => {}} removeLabel="Remove Lisbon">
              Lisbon
            </Chip>
          </Specimen>
        </Specimens>
      </Group>
      <Group title="Badges">
        <Specimens>
          <Specimen label="Counts">
            <Badge count={1} label="1 unread" />
            <Badge count={12} label="12 unread" />
            <Badge count={99} label="99 unread" />
            <Badge count={100} label="100 unread" />
          </Specimen>
          <Specimen label="Tones">
            <Badge count={3} label="3 new" tone="accent" />
            <Badge count={7} label="7 waiting" tone="neutral" />
          </Specimen>
        </Specimens>
      </Group>
      <Group title="Heads">
        <Specimens>
          <Specimen label="Sizes">
            {(["sm", "md", "lg", "xl"] as const).map((size, index) => (
              <Avatar key={size} name="Robin" src={builtInHead(index + 1)} size={size} />
            ))}
          </Specimen>
          <Specimen label="No picture">
            <Avatar name="Ines" size="lg" />
            <Avatar name="Łukasz" size="lg" />
            <Avatar name="" size="lg" />
          </Specimen>
          <Specimen label="Broken picture">
            <Avatar name="Mo" src="missing-head.png" size="lg" />
          </Specimen>
          <Specimen label="Status rings" wide>
            {RINGS.map((ring, index) => (
              <Avatar key={ring} name={ring} src={builtInHead(index + 5)} size="lg" ring={ring} />
            ))}
          </Specimen>
        </Specimens>
      </Group>
      <Group title="Key hints">
        <Specimens>
          <Specimen label="Shortcuts">
            <KeyHint keys={["Ctrl", "K"]} />
            <KeyHint keys={["Ctrl", "Shift", "P"]} />
            <KeyHint keys={["Esc"]} />
          </Specimen>
        </Specimens>
      </Group>
    </Sheet>
  );
}
