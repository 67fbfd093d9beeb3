// The room step: join a friend's room with a code, start one in a chosen
// scene, or ask into a public one; or skip it. Someone who arrived with an
// invite skips it at once: the invite opens once they are set up.

import { useEffect, useId, useRef, useState, type FormEvent, type ReactNode } from "react";
import { roomThumb, type RoomTheme } from "../../../../shared/roomPictures";
import { Button } from "../../../../ui/Button";
import { List, ListRow } from "../../../../ui/Card";
import { TextField } from "../../../../ui/Field";
import { Divider } from "../../../../ui/Layout";
import { Skeleton } from "../../../../ui/Spinner";
import { EmptyState, InlineError } from "../../../../ui/States";
import { useServices } from "../../../root/services";
import { defaultRoomName, normalInviteCode, ONBOARDING_LIMITS, ROOM_SCENES, STEP_TEXTS } from "../../../onboarding";
import type { RoomChoice } from "../flowState";
import { FORM_TEXTS } from "../onboardingTexts";
import { StepFrame, type FrameFlow } from "../StepFrame";
import { publicRoomsView, type PublicRooms } from "./publicRoomsView";
import { capText, type StepProps } from "./stepProps";
import "./steps.css";

export type RoomOption = "code" | "start" | "find";

const THUMBS: { readonly [O in RoomOption]: RoomTheme } = {
  code: "greenhouse",
  start: "neon_city",
  find: "nyc_highrise",
};

function OptionCard({
  option,
  title,
  line,
  open,
  onToggle,
  children,
}: {
  option: RoomOption;
  title: string;
  line: string;
  open: boolean;
  onToggle: () => void;
  children: (ids: { title: string; line: string }) => ReactNode;
}) {
  const id = useId();
  const ids = { title: `${id}-title`, line: `${id}-line` };
  return (
    <section className="room-option" data-open={open || undefined} data-option={option}>
      <button
        type="button"
        className="room-option-head ui-focus-ring"
        aria-expanded={open}
        aria-controls={`${id}-body`}
        onClick={onToggle}
      >
        <img className="room-option-thumb" src={roomThumb(THUMBS[option])} alt="" draggable={false} />
        <span className="room-option-text">
          <span className="room-option-title" id={ids.title}>
            {title}
          </span>
          <span className="room-option-line" id={ids.line}>
            {line}
          </span>
        </span>
      </button>
      {open && (
        <div className="room-option-body" id={`${id}-body`}>
          {children(ids)}
        </div>
      )}
    </section>
  );
}

type Text = [string, (text: string) => void];

function CodeForm({ flow, ids, text }: { flow: FrameFlow; ids: { title: string; line: string }; text: Text }) {
  const { view, send } = flow;
  const [code, setCode] = text;
  const disabled = view.busy || code.trim() === "";
  const join = (event: FormEvent) => {
    event.preventDefault();
    if (!disabled) send({ type: "onboarding_join_code", code: normalInviteCode(code) });
  };
  return (
    <form className="room-code-form" onSubmit={join}>
      <input
        className="ui-field-control ui-focus-ring room-code"
        aria-labelledby={ids.title}
        aria-describedby={ids.line}
        autoFocus
        autoComplete="off"
        autoCapitalize="characters"
        spellCheck={false}
        placeholder="ABC234"
        maxLength={ONBOARDING_LIMITS.inviteCodeField}
        value={code}
        onChange={(event) => setCode(event.target.value.toUpperCase())}
      />
      <Button type="submit" variant="primary" disabled={disabled} busy={view.busy}>
        {FORM_TEXTS.room.join}
      </Button>
    </form>
  );
}

function SceneStrip({ room, label }: { room: RoomChoice; label: string }) {
  const name = useId();
  return (
    <fieldset className="scene-strip">
      <legend className="scene-strip-label">{label}</legend>
      <div className="scene-tiles">
        {ROOM_SCENES.map((scene) => (
          <label
            key={scene.id}
            className="scene-tile"
            data-selected={room.selected === scene.id || undefined}
            onPointerEnter={() => room.hover(scene.id)}
            onPointerLeave={() => room.hover(null)}
          >
            <input
              type="radio"
              className="scene-tile-input"
              name={name}
              value={scene.id}
              checked={room.selected === scene.id}
              onChange={() => room.select(scene.id)}
              onFocus={() => room.hover(scene.id)}
              onBlur={() => room.hover(null)}
            />
            <img className="scene-tile-picture" src={roomThumb(scene.id)} alt="" draggable={false} />
            <span className="scene-tile-name">{scene.name}</span>
          </label>
        ))}
      </div>
    </fieldset>
  );
}

function StartForm({ flow, room, text }: { flow: FrameFlow; room: RoomChoice; text: Text }) {
  const T = STEP_TEXTS.room;
  const { view, send } = flow;
  const [name, setName] = text;
  const create = (event: FormEvent) => {
    event.preventDefault();
    if (!view.busy) send({ type: "onboarding_create_room", name, theme: room.selected });
  };
  return (
    <form className="room-start-form" onSubmit={create}>
      <TextField
        label={T.nameLabel}
        autoFocus
        autoComplete="off"
        limit={ONBOARDING_LIMITS.roomNameField}
        value={name}
        onChange={(event) => setName(capText(event.target.value, ONBOARDING_LIMITS.roomNameField))}
      />
      <SceneStrip room={room} label={T.sceneLabel} />
      <Button type="submit" variant="primary" disabled={view.busy} busy={view.busy}>
        {T.create}
      </Button>
    </form>
  );
}

function PublicRoomList({ flow, onStart }: { flow: FrameFlow; onStart: () => void }) {
  const { backend } = useServices();
  const { view, send } = flow;
  const [list, setList] = useState<PublicRooms>({ state: "loading" });
  useEffect(() => {
    let live = true;
    backend.listPublicRooms().then(
      (rooms) => live && setList({ state: "loaded", rooms }),
      () => live && setList({ state: "failed" }),
    );
    return () => {
      live = false;
    };
  }, [backend]);

  const drawing = publicRoomsView(list);
  switch (drawing.kind) {
    case "loading":
      return (
        <div className="public-rooms-loading" role="status" aria-busy="true">
          <span className="public-rooms-status">{drawing.text}</span>
          <Skeleton shape="block" height={48} />
          <Skeleton shape="block" height={48} />
        </div>
      );
    case "failed":
      return <InlineError>{drawing.text}</InlineError>;
    case "empty":
      return (
        <EmptyState
          picture="🪴"
          line={drawing.text}
          action={
            <Button size="sm" onClick={onStart}>
              {STEP_TEXTS.room.start}
            </Button>
          }
        />
      );
    case "rows":
      return (
        <List label={FORM_TEXTS.room.publicRooms}>
          {drawing.rows.map((row) => (
            <ListRow
              key={row.id}
              title={
                <>
                  {row.name}
                  <span className="public-room-here">{row.here}</span>
                </>
              }
              subtitle={row.about ? <span title={row.about}>{row.about}</span> : undefined}
              trailing={
                <Button
                  size="sm"
                  disabled={view.busy}
                  onClick={() => send({ type: "onboarding_join_public", roomId: row.id })}
                >
                  {row.action}
                </Button>
              }
            />
          ))}
        </List>
      );
  }
}

export interface RoomStepProps extends StepProps {
  room: RoomChoice;
  /** The card open when the step shows (none by default). */
  initialOpen?: RoomOption | null;
}

export function RoomStep({ flow, room, initialOpen = null }: RoomStepProps) {
  const T = STEP_TEXTS.room;
  const { pendingInvites } = useServices();
  const { view, send } = flow;
  const [invited] = useState(() => pendingInvites.read() !== null);
  const [open, setOpen] = useState<RoomOption | null>(initialOpen);
  // What was typed stays when its card is closed and opened again.
  const code = useState("");
  const roomName = useState(() => defaultRoomName(view.draft.name));
  const toggle = (option: RoomOption) => setOpen((now) => (now === option ? null : option));

  // Sent once, however often the step renders or its effects run.
  const skipped = useRef(false);
  useEffect(() => {
    if (!invited || skipped.current) return;
    skipped.current = true;
    send({ type: "onboarding_skip_room" });
  }, [invited, send]);

  if (invited) return <StepFrame flow={flow} title={FORM_TEXTS.room.inviteWaits} action={null} />;

  return (
    <StepFrame
      flow={flow}
      title={T.title}
      subtitle={T.subtitle}
      action={null}
      footer={
        <Button variant="quiet" size="sm" disabled={view.busy} onClick={() => send({ type: "onboarding_skip_room" })}>
          {T.skip}
        </Button>
      }
    >
      <OptionCard option="code" title={T.code} line={T.codeHint} open={open === "code"} onToggle={() => toggle("code")}>
        {(ids) => <CodeForm flow={flow} ids={ids} text={code} />}
      </OptionCard>
      <Divider label={T.or} />
      <OptionCard
        option="start"
        title={T.start}
        line={T.startHint}
        open={open === "start"}
        onToggle={() => toggle("start")}
      >
        {() => <StartForm flow={flow} room={room} text={roomName} />}
      </OptionCard>
      <OptionCard option="find" title={T.find} line={T.findHint} open={open === "find"} onToggle={() => toggle("find")}>
        {() => <PublicRoomList flow={flow} onStart={() => setOpen("start")} />}
      </OptionCard>
    </StepFrame>
  );
}
