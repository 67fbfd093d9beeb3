import { useEffect, useState } from "react";
import { Group, Sheet } from "../Sheet";

const COLOURS: ReadonlyArray<{ group: string; names: readonly string[] }> = [
  { group: "Ink", names: ["--ink", "--ink-secondary", "--ink-grey", "--ink-faint", "--rule", "--ink-disabled"] },
  { group: "Surfaces", names: ["--canvas", "--surface", "--sunken", "--tile"] },
  {
    group: "Accent",
    names: ["--accent", "--accent-hover", "--accent-pressed", "--accent-soft", "--accent-fill-pressed"],
  },
  { group: "Working", names: ["--working", "--working-soft", "--working-text"] },
  {
    group: "Stuck",
    names: ["--coral", "--coral-ring", "--coral-soft", "--coral-text", "--coral-fill", "--coral-fill-pressed"],
  },
  { group: "Win", names: ["--teal", "--teal-ring", "--teal-soft", "--teal-text", "--teal-fill-pressed"] },
  { group: "Focus", names: ["--focus-amber", "--focus-amber-soft", "--focus-amber-text"] },
  { group: "Away", names: ["--grey", "--grey-ring"] },
];

const TYPE = [
  { name: "--text-28", weight: "--weight-heading", sample: "Good morning, Robin" },
  { name: "--text-24", weight: "--weight-heading", sample: "Your rooms" },
  { name: "--text-20", weight: "--weight-heading", sample: "People in the room" },
  { name: "--text-17", weight: "--weight-label", sample: "Greenhouse workroom" },
  { name: "--text-15", weight: "--weight-body", sample: "Heads down on your own thing, beside friends." },
  { name: "--text-13", weight: "--weight-body", sample: "Focused 25 min · 3 here" },
  { name: "--text-12", weight: "--weight-label", sample: "Goes on your Done today list" },
  { name: "--text-11", weight: "--weight-label", sample: "99+" },
];

const SPACES = [
  "--space-4",
  "--space-8",
  "--space-12",
  "--space-16",
  "--space-20",
  "--space-24",
  "--space-32",
  "--space-48",
];
const RADII = ["--radius-control", "--radius-field", "--radius-card", "--radius-dialog", "--radius-pill"];
const SHADOWS = ["--shadow-raised", "--shadow-floating", "--shadow-modal"];

/** The values the page resolves each token to, read once it has its styles. */
function useTokenValues(names: readonly string[]): Record<string, string> {
  const [values, setValues] = useState<Record<string, string>>({});
  useEffect(() => {
    const style = getComputedStyle(document.documentElement);
    setValues(Object.fromEntries(names.map((name) => [name, style.getPropertyValue(name).trim()])));
  }, [names]);
  return values;
}

const ALL = [...COLOURS.flatMap((c) => c.names), ...TYPE.map((t) => t.name), ...SPACES, ...RADII];

export function TokensSheet() {
  const values = useTokenValues(ALL);
  return (
    <Sheet
      id="tokens"
      title="Tokens"
      intro="Every colour, size, radius, shadow and timing the kit draws with. Components read these and nothing else."
    >
      <Group title="Colour">
        <div className="gallery-swatch-groups">
          {COLOURS.map(({ group, names }) => (
            <div key={group} className="gallery-swatch-group">
              <h4 className="gallery-swatch-group-title">{group}</h4>
              <ul className="gallery-swatches">
                {names.map((name) => (
                  <li key={name} className="gallery-swatch">
                    <span className="gallery-swatch-chip" style={{ background: `var(${name})` }} />
                    <code className="gallery-token-name">{name}</code>
                    <code className="gallery-token-value">{values[name]}</code>
                  </li>
                ))}
              </ul>
            </div>
          ))}
        </div>
      </Group>
      <Group title="Type: Nunito, 600 body, 700 labels, 800 headings">
        <ul className="gallery-type-scale">
          {TYPE.map(({ name, weight, sample }) => (
            <li key={name} className="gallery-type-row">
              <code className="gallery-token-name">{`${name} · ${values[name] ?? ""}`}</code>
              <span style={{ fontSize: `var(${name})`, fontWeight: `var(${weight})` }}>{sample}</span>
            </li>
          ))}
        </ul>
      </Group>
      <Group title="Space, radius and elevation">
        <div className="gallery-measures">
          <ul className="gallery-spaces">
            {SPACES.map((name) => (
              <li key={name} className="gallery-space">
                <span className="gallery-space-bar" style={{ width: `var(${name})` }} />
                <code className="gallery-token-name">{name}</code>
              </li>
            ))}
          </ul>
          <ul className="gallery-radii">
            {RADII.map((name) => (
              <li key={name} className="gallery-radius">
                <span className="gallery-radius-tile" style={{ borderRadius: `var(${name})` }} />
                <code className="gallery-token-name">{name}</code>
              </li>
            ))}
          </ul>
          <ul className="gallery-shadows">
            {SHADOWS.map((name) => (
              <li key={name} className="gallery-shadow">
                <span className="gallery-shadow-tile" style={{ boxShadow: `var(${name})` }} />
                <code className="gallery-token-name">{name}</code>
              </li>
            ))}
          </ul>
        </div>
      </Group>
    </Sheet>
  );
}
