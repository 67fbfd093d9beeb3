import type { ReactNode } from "react";
import { Button, IconButton, type ButtonVariant } from "../../ui/Button";
import { Group, Sheet, StateTable } from "../Sheet";

const STATES = ["Rest", "Hover", "Focus", "Pressed", "Disabled", "Busy"] as const;

const VARIANTS: ReadonlyArray<{ variant: ButtonVariant; label: string; text: string }> = [
  { variant: "primary", label: "Primary", text: "Sit down" },
  { variant: "secondary", label: "Secondary", text: "Invite" },
  { variant: "quiet", label: "Quiet", text: "Not now" },
  { variant: "danger", label: "Danger", text: "Leave room" },
  { variant: "help", label: "Help", text: "On it" },
  { variant: "cheer", label: "Cheer", text: "Cheer" },
];

function states(render: (props: Record<string, unknown>) => ReactNode) {
  return [
    render({}),
    render({ "data-force": "hover" }),
    render({ "data-force": "focus" }),
    render({ "data-force": "pressed" }),
    render({ disabled: true }),
    render({ busy: true }),
  ];
}

export function ButtonsSheet() {
  return (
    <Sheet
      id="buttons"
      title="Buttons"
      intro="One primary action per view, secondary beside it, quiet for the rest. Busy keeps the width."
    >
      <Group title="Variants, medium">
        <StateTable
          caption="Buttons by variant and state"
          states={STATES}
          rows={VARIANTS.map(({ variant, label, text }) => ({
            label,
            cells: states((props) => (
              <Button variant={variant} {...props}>
                {text}
              </Button>
            )),
          }))}
        />
      </Group>
      <Group title="Small, with an icon, full width">
        <StateTable
          caption="Small buttons by state"
          states={STATES}
          rows={[
            {
              label: "Primary small",
              cells: states((props) => (
                <Button variant="primary" size="sm" icon="plus" {...props}>
                  Add
                </Button>
              )),
            },
            {
              label: "Secondary small",
              cells: states((props) => (
                <Button size="sm" {...props}>
                  Edit
                </Button>
              )),
            },
          ]}
        />
        <div className="gallery-block-demo">
          <Button variant="primary" block>
            Continue with e-mail
          </Button>
          <Button block busy>
            Continue with e-mail
          </Button>
        </div>
      </Group>
      <Group title="Icon buttons">
        <StateTable
          caption="Icon buttons by state"
          states={STATES}
          rows={[
            { label: "Quiet", cells: states((props) => <IconButton label="More actions" icon="more" {...props} />) },
            {
              label: "Secondary",
              cells: states((props) => <IconButton label="Settings" icon="settings" variant="secondary" {...props} />),
            },
            {
              label: "Quiet small",
              cells: states((props) => <IconButton label="Close" icon="close" size="sm" {...props} />),
            },
          ]}
        />
      </Group>
    </Sheet>
  );
}
