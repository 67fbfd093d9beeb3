import { useState } from "react";
import { builtInHead } from "../../shared/looks/builtInArt";
import { Avatar } from "../../ui/Avatar";
import { Button, IconButton } from "../../ui/Button";
import { Card, List, ListRow } from "../../ui/Card";
import { Divider, SectionHeader } from "../../ui/Layout";
import { StatusPill } from "../../ui/Pill";
import { Tabs } from "../../ui/Tabs";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";

export function ContentSheet() {
  const [tab, setTab] = useState("today");
  const [chosen, setChosen] = useState("ines");
  return (
    <Sheet
      id="content"
      title="Cards, lists and tabs"
      intro="Surfaces that content sits on, and the structure inside a screen."
    >
      <Group title="Cards" surface={false}>
        <Specimens columns={2}>
          <Specimen label="Card">
            <Card>
              <SectionHeader
                title="Today"
                description="Three things on your list"
                level={3}
                actions={<IconButton label="More actions" icon="more" />}
              />
              <p className="gallery-prose">
                Finish the onboarding copy, review the room art, and send the weekly note.
              </p>
            </Card>
          </Specimen>
          <Specimen label="Roomy card">
            <Card padding="lg">
              <SectionHeader title="Invite a friend" level={3} />
              <p className="gallery-prose">Rooms are better with people you like working beside.</p>
              <Button variant="primary">Copy invite link</Button>
            </Card>
          </Specimen>
        </Specimens>
      </Group>
      <Group title="List rows">
        <List label="People in the room">
          <ListRow
            leading={<Avatar name="Ines" src={builtInHead(2)} decorative />}
            title="Ines"
            subtitle="Drafting the launch post"
            trailing={<StatusPill tone="working">Working</StatusPill>}
            onSelect={() => setChosen("ines")}
            selected={chosen === "ines"}
          />
          <ListRow
            leading={<Avatar name="Mo" src={builtInHead(3)} ring="stuck" decorative />}
            title="Mo"
            subtitle="Can't get the build to pass"
            trailing={
              <Button variant="help" size="sm">
                On it
              </Button>
            }
            onSelect={() => setChosen("mo")}
            selected={chosen === "mo"}
          />
          <ListRow
            leading={<Avatar name="Robin" decorative />}
            title="Robin"
            subtitle="Hovered"
            trailing="12:40"
            onSelect={() => {}}
            force="hover"
          />
          <ListRow
            leading={<Avatar name="Sam" decorative />}
            title="Sam"
            subtitle="Focused by keyboard"
            trailing="11:05"
            onSelect={() => {}}
            force="focus"
          />
          <ListRow
            leading={<Avatar name="Kai" decorative />}
            title="Kai"
            subtitle="Pressed"
            trailing="10:30"
            onSelect={() => {}}
            force="pressed"
          />
          <ListRow
            leading={<Avatar name="Ana" decorative />}
            title="Ana"
            subtitle="Not in the room today"
            trailing="Yesterday"
            onSelect={() => {}}
            disabled
          />
          <ListRow
            leading={<Avatar name="Noor" decorative />}
            title="A long title that runs past the end of its row and is cut with an ellipsis"
            subtitle="And a subtitle that is long enough to be cut as well, the full text being in the tooltip"
            trailing="3 min"
          />
        </List>
      </Group>
      <Group title="Dividers and section headers">
        <Specimens>
          <Specimen label="Section header" wide>
            <SectionHeader
              title="People"
              description="Everyone you share a room with"
              actions={
                <Button size="sm" icon="plus">
                  Invite
                </Button>
              }
            />
          </Specimen>
          <Specimen label="Divider" wide>
            <Divider />
          </Specimen>
          <Specimen label="Divider with a word" wide>
            <Divider label="or" />
          </Specimen>
        </Specimens>
      </Group>
      <Group title="Tabs">
        <Tabs
          label="Plans"
          value={tab}
          onChange={setTab}
          items={[
            { value: "today", label: "Today", content: <p className="gallery-prose">Three things on your list.</p> },
            {
              value: "week",
              label: "This week",
              count: 4,
              content: <p className="gallery-prose">Four plans this week.</p>,
            },
            { value: "done", label: "Done", content: <p className="gallery-prose">Nothing done yet.</p> },
            { value: "archive", label: "Archive", disabled: true, content: null },
          ]}
        />
      </Group>
    </Sheet>
  );
}
