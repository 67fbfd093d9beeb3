// "Your rooms": the host's own drawn pictures of this room, one of which can
// be put up in place of the scene, and the way back to the scene.

import { useCallback, useEffect, useState } from "react";
import { failureText } from "../../../shared/backendErrors";
import { Button } from "../../../ui/Button";
import { cx } from "../../../ui/classNames";
import type { RoomPictureEntry } from "../../makers/madeThings";
import { useServices } from "../../root/services";
import { JOB_ERROR_TEXTS, jobErrorText } from "../../shared/jobErrorTexts";
import { ROOM_TAB_TEXTS as T } from "./roomSettingsTexts";

/** The drawing jobs' text for the error word a failure carries. */
export function roomPictureErrorText(failure: unknown): string {
  const text = failureText(failure);
  return jobErrorText(Object.keys(JOB_ERROR_TEXTS).find((word) => text.includes(word)) ?? "");
}

export function RoomPictures({ roomId, sceneName }: { roomId: string; sceneName: string | null }) {
  const { made } = useServices().makers;
  const [pictures, setPictures] = useState<RoomPictureEntry[] | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const load = useCallback(
    () =>
      made.listRoomPictures(roomId).then(
        (list) => setPictures(list),
        // A list that did not load reads as none.
        () => setPictures([]),
      ),
    [made, roomId],
  );
  useEffect(() => {
    void load();
  }, [load]);

  const choose = async (artId: string | null) => {
    if (busy) return;
    setBusy(true);
    setError(null);
    try {
      await made.chooseRoomPicture(roomId, artId);
      await load();
    } catch (failure) {
      setError(roomPictureErrorText(failure));
    } finally {
      setBusy(false);
    }
  };

  if (pictures === null) return null;
  const onScene = !pictures.some((p) => p.current);
  return (
    <section className="room-settings-section" role="group" aria-label={T.yourRooms}>
      <h3 className="room-settings-heading">{T.yourRooms}</h3>
      {pictures.length === 0 ? (
        <p className="room-settings-note">{T.noArt}</p>
      ) : (
        <div className="room-settings-arts">
          {pictures.map((picture, i) => (
            <button
              key={picture.id}
              type="button"
              className={cx("room-settings-art ui-focus-ring", picture.current && "is-on")}
              aria-pressed={picture.current}
              disabled={busy}
              onClick={() => void choose(picture.id)}
            >
              <ArtThumb src={picture.thumbUrl} label={T.artLabel(i + 1, picture.current)} />
              {picture.current && <span className="room-settings-art-on">{T.onNow}</span>}
            </button>
          ))}
        </div>
      )}
      <Button size="sm" aria-pressed={onScene} disabled={onScene || busy} onClick={() => void choose(null)}>
        {T.backToTheme(sceneName)}
      </Button>
      {error && (
        <p className="room-settings-error" role="alert">
          {error}
        </p>
      )}
    </section>
  );
}

function ArtThumb({ src, label }: { src: string; label: string }) {
  const [failed, setFailed] = useState(false);
  return failed ? (
    <span className="room-settings-art-picture is-blank" role="img" aria-label={label} />
  ) : (
    <img
      className="room-settings-art-picture"
      src={src}
      alt={label}
      draggable={false}
      onError={() => setFailed(true)}
    />
  );
}
