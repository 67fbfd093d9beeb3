// The host's Room tab: who can join, the room's information, Save, the
// scene, the host's own drawn pictures, and leaving.

import { useEffect, useRef, useState } from "react";
import { roomThumb, ROOM_THEMES, type RoomTheme } from "../../../shared/roomPictures";
import { deviceTimeZone } from "../../../shared/time/timeZone";
import { Button } from "../../../ui/Button";
import { RadioGroup, Switch } from "../../../ui/Choice";
import { cx } from "../../../ui/classNames";
import type { RoomVisibility } from "../../backend/roomAdminRecords";
import { bumpPeopleVersion } from "../../people/personSheet";
import { useServices } from "../../root/services";
import { LeaveRoom } from "./LeaveRoom";
import { RoomPictures } from "./RoomPictures";
import { RoomInfoFields } from "./RoomInfoFields";
import { editState, infoPayload, infoProblem, sameInfo, type InfoForm } from "./roomInfoForm";
import { errorLine, ROOM_TAB_TEXTS as T, SCENE_NAMES, SCENE_ORDER } from "./roomSettingsTexts";
import type { RoomSettingsData } from "./useRoomSettingsData";

interface Saved {
  visibility: RoomVisibility;
  approve: boolean;
  info: InfoForm | null;
}

function savedOf(data: RoomSettingsData, zone: string, now: number): Saved {
  return {
    visibility: data.settings?.visibility ?? "invite_only",
    approve: data.settings?.approveRequests ?? false,
    info: data.info ? editState(data.info, data.settings?.about ?? null, zone, now) : null,
  };
}

function sameSaved(a: Saved, b: Saved): boolean {
  if (a.visibility !== b.visibility || a.approve !== b.approve) return false;
  if (a.info === null || b.info === null) return a.info === b.info;
  return sameInfo(a.info, b.info);
}

const sceneOf = (theme: string | undefined): RoomTheme | null =>
  (ROOM_THEMES as readonly string[]).includes(theme ?? "") ? (theme as RoomTheme) : null;

export function RoomTab({
  roomId,
  roomName,
  data,
  now,
  onChanged,
  onLeave,
}: {
  roomId: string;
  roomName: string;
  data: RoomSettingsData;
  now: number;
  /** Loads the card's data again after a change. */
  onChanged: () => void;
  onLeave: () => void;
}) {
  const { backend } = useServices();
  const zone = deviceTimeZone();
  const [saved, setSaved] = useState<Saved>(() => savedOf(data, zone, now));
  const [form, setForm] = useState<Saved>(saved);
  const [saving, setSaving] = useState(false);
  const [saveNote, setSaveNote] = useState<{ kind: "saved" | "error"; text: string } | null>(null);

  // Fresh data moves the saved values; edits in progress stay.
  const latest = useRef({ saved, form });
  latest.current = { saved, form };
  useEffect(() => {
    const next = savedOf(data, zone, now);
    const { saved: before, form: editing } = latest.current;
    if (sameSaved(next, before)) return;
    setSaved(next);
    if (sameSaved(editing, before)) setForm(next);
    // `now` only converts the hours; a new minute is no new data.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [data, zone]);

  const [scene, setScene] = useState<RoomTheme | null>(sceneOf(data.look?.theme));
  const [sceneBusy, setSceneBusy] = useState(false);
  const [sceneError, setSceneError] = useState<string | null>(null);
  useEffect(() => {
    if (!sceneBusy) setScene(sceneOf(data.look?.theme));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [data.look?.theme]);

  const differs = !sameSaved(form, saved);
  const canSave = data.settings !== null && data.info !== null && form.info !== null && differs && !saving;
  const isPublic = form.visibility === "public";

  const edit = (next: Saved) => {
    setForm(next);
    setSaveNote(null);
  };

  const save = async () => {
    if (!canSave || !form.info) return;
    const problem = infoProblem(form.info, form.visibility);
    if (problem) {
      setSaveNote({ kind: "error", text: problem });
      return;
    }
    setSaving(true);
    setSaveNote(null);
    try {
      await backend.setRoomVisibility(roomId, form.visibility, form.approve, isPublic ? form.info.about : null);
      await backend.setRoomInfo(infoPayload(roomId, form.info, zone));
      setSaved(form);
      setSaveNote({ kind: "saved", text: T.saved });
      bumpPeopleVersion();
      onChanged();
    } catch (failure) {
      setSaveNote({ kind: "error", text: errorLine(failure) });
    } finally {
      setSaving(false);
    }
  };

  const chooseScene = async (next: RoomTheme) => {
    if (sceneBusy || next === scene) return;
    const before = scene;
    setScene(next);
    setSceneBusy(true);
    setSceneError(null);
    try {
      const look = await backend.setRoomTheme(next);
      setScene(sceneOf(look.theme) ?? next);
      onChanged();
    } catch (failure) {
      setScene(before);
      setSceneError(errorLine(failure));
    } finally {
      setSceneBusy(false);
    }
  };

  return (
    <div className="room-settings-tab">
      <div className="room-settings-field">
        <p className="room-settings-label">{T.roomName}</p>
        <p className="room-settings-value">{data.settings?.name ?? roomName}</p>
      </div>

      <RadioGroup<RoomVisibility>
        label={T.whoCanJoin}
        value={form.visibility}
        disabled={saving || data.settings === null}
        onChange={(visibility) => edit({ ...form, visibility })}
        options={[
          { value: "invite_only", label: T.inviteOnly, hint: T.inviteOnlyHint },
          { value: "public", label: T.public, hint: T.publicHint },
        ]}
      />
      {isPublic && (
        <Switch
          label={T.approve}
          hint={T.approveHint}
          checked={form.approve}
          disabled={saving}
          onChange={(event) => edit({ ...form, approve: event.target.checked })}
        />
      )}

      {form.info ? (
        <RoomInfoFields
          form={form.info}
          isPublic={isPublic}
          zone={zone}
          disabled={saving}
          onChange={(info) => edit({ ...form, info })}
        />
      ) : (
        <p className="room-settings-error">{T.infoMissing}</p>
      )}

      {saveNote?.kind === "error" && (
        <p className="room-settings-error" role="alert">
          {saveNote.text}
        </p>
      )}
      <div className="room-settings-actions">
        {saveNote?.kind === "saved" && !differs && (
          <p className="room-settings-saved" role="status">
            {saveNote.text}
          </p>
        )}
        {(differs || saving) && (
          <Button variant="primary" busy={saving} disabled={!canSave} onClick={() => void save()}>
            {saving ? T.saving : T.save}
          </Button>
        )}
      </div>
      <p className="room-settings-note">{T.onlyHost}</p>

      <section className="room-settings-section" role="group" aria-label={T.scene}>
        <h3 className="room-settings-heading">{T.scene}</h3>
        <div className="room-settings-scenes" role="radiogroup" aria-label={T.sceneGroup}>
          {SCENE_ORDER.map((theme) => (
            <button
              key={theme}
              type="button"
              role="radio"
              aria-checked={scene === theme}
              className={cx("room-settings-scene ui-focus-ring", scene === theme && "is-on")}
              onClick={() => void chooseScene(theme)}
            >
              <SceneThumb theme={theme} />
              <span className="room-settings-scene-name">{SCENE_NAMES[theme]}</span>
            </button>
          ))}
        </div>
        {sceneError && (
          <p className="room-settings-error" role="alert">
            {sceneError}
          </p>
        )}
        <p className="room-settings-note">{T.sceneNote}</p>
      </section>

      <RoomPictures roomId={roomId} sceneName={scene ? SCENE_NAMES[scene] : null} />

      <LeaveRoom roomName={roomName} onLeave={onLeave} />
    </div>
  );
}

function SceneThumb({ theme }: { theme: RoomTheme }) {
  const [failed, setFailed] = useState(false);
  const src = roomThumb(theme);
  return src && !failed ? (
    <img className="room-settings-scene-picture" src={src} alt="" draggable={false} onError={() => setFailed(true)} />
  ) : (
    <span className="room-settings-scene-picture is-blank" aria-hidden="true" />
  );
}
