import { useState } from "react";
import { Select, TextArea, TextField } from "../../ui/Field";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";

const ROOMS = [
  { value: "greenhouse", label: "Greenhouse" },
  { value: "tatami", label: "Tatami room" },
  { value: "sky_cafe", label: "Sky café" },
];

export function FieldsSheet() {
  const [status, setStatus] = useState("Writing the quarterly notes");
  const [room, setRoom] = useState("greenhouse");
  return (
    <Sheet id="fields" title="Fields" intro="The label always sits above; the hint, the error and the count sit below.">
      <Group title="Text fields">
        <Specimens>
          <Specimen label="Rest">
            <TextField label="E-mail" type="email" placeholder="you@example.com" hint="We send a six-digit code." />
          </Specimen>
          <Specimen label="Hover">
            <TextField label="E-mail" type="email" placeholder="you@example.com" data-force="hover" />
          </Specimen>
          <Specimen label="Focus">
            <TextField label="E-mail" type="email" defaultValue="sam@example.com" data-force="focus" />
          </Specimen>
          <Specimen label="Error">
            <TextField label="Code" inputMode="numeric" defaultValue="12345" error="That code has expired." />
          </Specimen>
          <Specimen label="Disabled">
            <TextField label="E-mail" type="email" defaultValue="sam@example.com" disabled />
          </Specimen>
          <Specimen label="With a count">
            <TextField label="Status" value={status} onChange={(event) => setStatus(event.target.value)} limit={80} />
          </Specimen>
          <Specimen label="Over the limit">
            <TextField
              label="Status"
              defaultValue="Reading every one of the design notes from last week before the review tomorrow afternoon"
              limit={80}
              error="At most 80 characters."
            />
          </Specimen>
        </Specimens>
      </Group>
      <Group title="Text areas">
        <Specimens columns={2}>
          <Specimen label="Rest, with a count">
            <TextArea
              label="Note for the room"
              placeholder="What are you working on?"
              limit={280}
              hint="Everyone in the room sees it."
            />
          </Specimen>
          <Specimen label="Focus">
            <TextArea
              label="Note for the room"
              defaultValue="Pairing on the release checklist after lunch."
              data-force="focus"
              limit={280}
            />
          </Specimen>
          <Specimen label="Error">
            <TextArea label="Note for the room" defaultValue="" error="Write something first." />
          </Specimen>
          <Specimen label="Disabled">
            <TextArea label="Note for the room" defaultValue="Pairing on the release checklist." disabled />
          </Specimen>
        </Specimens>
      </Group>
      <Group title="Selects">
        <Specimens>
          <Specimen label="Rest">
            <Select label="Room" options={ROOMS} value={room} onChange={setRoom} />
          </Specimen>
          <Specimen label="Hover">
            <Select label="Room" options={ROOMS} value={room} onChange={setRoom} data-force="hover" />
          </Specimen>
          <Specimen label="Focus">
            <Select label="Room" options={ROOMS} value={room} onChange={setRoom} data-force="focus" />
          </Specimen>
          <Specimen label="Error">
            <Select label="Room" options={ROOMS} value={room} onChange={setRoom} error="That room is full." />
          </Specimen>
          <Specimen label="Disabled">
            <Select
              label="Room"
              options={ROOMS}
              value={room}
              onChange={setRoom}
              disabled
              hint="Only the host can change it."
            />
          </Specimen>
        </Specimens>
      </Group>
    </Sheet>
  );
}
