import { useState } from "react";
import { Button, IconButton } from "../../ui/Button";
import { Dialog } from "../../ui/Dialog";
import { TextField } from "../../ui/Field";
import { Menu, Popover, type MenuEntry } from "../../ui/Popover";
import { Switch } from "../../ui/Choice";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";

function entries(log: (what: string) => void): MenuEntry[] {
  return [
    { kind: "heading", label: "Room" },
    { label: "Invite people", icon: "plus", onSelect: () => log("Invite people") },
    { label: "Search", icon: "search", hint: ["Ctrl", "K"], onSelect: () => log("Search") },
    { label: "Room settings", icon: "settings", onSelect: () => log("Room settings") },
    { label: "Archived rooms", disabled: true, onSelect: () => log("Archived rooms") },
    { kind: "separator" },
    { label: "Leave room", danger: true, onSelect: () => log("Leave room") },
  ];
}

export function LayersSheet() {
  const [modal, setModal] = useState(false);
  const [modeless, setModeless] = useState(false);
  const [held, setHeld] = useState(false);
  const [chosen, setChosen] = useState("nothing yet");
  return (
    <Sheet
      id="layers"
      title="Dialogs, popovers and menus"
      intro="Escape and a press outside close only the top-most layer, through the page's one dismiss stack."
    >
      <Group title="Open a layer">
        <Specimens>
          <Specimen label="Modal dialog">
            <Button variant="primary" onClick={() => setModal(true)} data-gallery="open-modal">
              Rename room
            </Button>
          </Specimen>
          <Specimen label="Non-modal dialog">
            <Button onClick={() => setModeless(true)} data-gallery="open-modeless">
              Show shortcuts
            </Button>
          </Specimen>
          <Specimen label="Dialog only its actions close">
            <Button onClick={() => setHeld(true)} data-gallery="open-held">
              Review terms
            </Button>
          </Specimen>
          <Specimen label="Popover">
            <Popover label="Focus settings" trigger={<Button data-gallery="open-popover">Focus settings</Button>}>
              <div className="gallery-popover-body">
                <p className="gallery-popover-title">Focus</p>
                <Switch label="Quiet while focusing" defaultChecked />
                <Switch label="Chime at the end" />
              </div>
            </Popover>
          </Specimen>
          <Specimen label="Menu">
            <Menu
              entries={entries(setChosen)}
              trigger={<IconButton label="Room actions" icon="more" variant="secondary" data-gallery="open-menu" />}
            />
          </Specimen>
          <Specimen label="Menu with a choice and notes">
            <Menu
              entries={[
                { kind: "heading", label: "Focus for" },
                { label: "25 min", checked: false, onSelect: () => setChosen("25 min") },
                { label: "50 min", checked: true, onSelect: () => setChosen("50 min") },
                { kind: "separator" },
                { label: "Room settings", note: "2 want to join", onSelect: () => setChosen("Room settings") },
              ]}
              trigger={<Button size="sm">Focus</Button>}
            />
          </Specimen>
          <Specimen label="Last chosen">
            <output className="gallery-output" data-gallery="chosen">
              {chosen}
            </output>
          </Specimen>
        </Specimens>
      </Group>

      <Dialog
        open={modal}
        onDismiss={() => setModal(false)}
        title="Rename room"
        description="Everyone in the room sees the new name."
        actions={
          <>
            <Button variant="quiet" onClick={() => setModal(false)}>
              Cancel
            </Button>
            <Button variant="primary" onClick={() => setModal(false)}>
              Save
            </Button>
          </>
        }
      >
        <TextField label="Name" defaultValue="Greenhouse" limit={40} />
        <div className="gallery-dialog-row">
          <span>More for this room</span>
          <Menu
            entries={entries(setChosen)}
            trigger={<IconButton label="More for this room" icon="more" data-gallery="dialog-menu" />}
            align="end"
          />
        </div>
      </Dialog>

      <Dialog
        open={modeless}
        modal={false}
        size="sm"
        onDismiss={() => setModeless(false)}
        title="Shortcuts"
        actions={
          <Button variant="primary" onClick={() => setModeless(false)}>
            Done
          </Button>
        }
      >
        <p className="gallery-prose">The window behind stays in use while this is open.</p>
      </Dialog>

      <Dialog
        open={held}
        size="lg"
        title="Before you go on"
        description="Escape and presses outside leave this dialog open; only its actions close it."
        actions={
          <>
            <Button onClick={() => setHeld(false)}>Not now</Button>
            <Button variant="primary" onClick={() => setHeld(false)}>
              I agree
            </Button>
          </>
        }
      />
    </Sheet>
  );
}
