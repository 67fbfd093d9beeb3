// The add-room dialog: join with a code or link, or start a room (its name,
// who can join, its line for Explore and its scene), then share the new
// room's invite at once. One submission runs at a time; a failure keeps the
// step and says what went wrong.

import { useEffect, useRef, useState, type FormEvent } from "react";
import { roomThumb } from "../../../shared/roomPictures";
import type { RoomTheme } from "../../../shared/roomPictures";
import { Button } from "../../../ui/Button";
import { Dialog } from "../../../ui/Dialog";
import { TextField } from "../../../ui/Field";
import { LinkButton } from "../../../ui/Link";
import { Skeleton } from "../../../ui/Spinner";
import { InlineError } from "../../../ui/States";
import { cx } from "../../../ui/classNames";
import "../../../ui/Choice.css";
import { systemClipboard, type InviteClipboard } from "../../invites/clipboard";
import { cleanListingAbout, LISTING_ABOUT_MAX, listingAboutProblem } from "../../invites/roomListing";
import { DEFAULT_SCENE, ROOM_SCENES } from "../../onboarding/roomChoices";
import type { AddRoomDialogProps } from "../../frame/frameControls";
import { useServices } from "../../root/services";
import { InviteCopyRow } from "../invite/InviteCopyRow";
import { ADD_ROOM_TEXTS as T } from "./addRoomTexts";
import {
  cardPeopleOf,
  CODE_MAX,
  firstStep,
  INVITE_CARD_DESKS,
  inviteLead,
  joinToken,
  NAME_MAX,
  newRoomName,
  STEP_TITLES,
  submitFailure,
  type AddRoomStep,
  type CardPeople,
  type CreatedRoom,
} from "./addRoomView";
import "./addRoom.css";

type Who = "invite_only" | "public";

export interface AddRoomDialogOwnProps extends AddRoomDialogProps {
  clipboard?: InviteClipboard;
  now?: () => number;
}

export function AddRoomDialog({ mode, onClose, clipboard, now = Date.now }: AddRoomDialogOwnProps) {
  const { backend } = useServices();
  const [step, setStep] = useState<AddRoomStep>(() => firstStep(mode));
  const [code, setCode] = useState("");
  const [name, setName] = useState("");
  const [theme, setTheme] = useState<RoomTheme>(DEFAULT_SCENE);
  const [who, setWho] = useState<Who>("invite_only");
  const [about, setAbout] = useState("");
  const [aboutInvalid, setAboutInvalid] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [created, setCreated] = useState<CreatedRoom | null>(null);
  const running = useRef(false);
  const aboutField = useRef<HTMLInputElement>(null);

  const go = (next: AddRoomStep) => {
    setError(null);
    setStep(next);
  };

  /** Runs one submission; a second one while it runs is ignored. */
  const submit = async (work: () => Promise<void>) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    setError(null);
    try {
      await work();
    } catch (failure) {
      setError(submitFailure(failure));
    } finally {
      running.current = false;
      setBusy(false);
    }
  };

  const join = (event: FormEvent) => {
    event.preventDefault();
    if (code.trim() === "") return;
    void submit(async () => {
      const token = joinToken(code);
      if (!token) throw new Error(T.noMatch);
      const roomId = await backend.joinWithCode(token);
      onClose({ roomId });
    });
  };

  const create = (event: FormEvent) => {
    event.preventDefault();
    void submit(async () => {
      const problem = listingAboutProblem(who, about);
      setAboutInvalid(problem !== null);
      if (problem) {
        aboutField.current?.focus();
        throw new Error(problem);
      }
      const named = newRoomName(name);
      if ("problem" in named) throw new Error(named.problem);
      const roomName = named.name;
      const id = await backend.createRoom({ name: roomName, theme });
      let listFailed = false;
      if (who === "public") {
        try {
          await backend.setRoomVisibility(id, "public", true, cleanListingAbout(about));
        } catch {
          listFailed = true;
        }
      }
      setCreated({ id, name: roomName, listed: who === "public" && !listFailed, listFailed });
      go("invite");
    });
  };

  // The backend has made the new room the active one already: closing the
  // invite step in any way hands it over, as "Done" does, so the frame never
  // shows one room while desk commands land in the other.
  // A submission on its way is not left behind half done.
  const close = () => {
    if (running.current) return;
    if (created) onClose({ roomId: created.id });
    else onClose();
  };

  return (
    <Dialog open title={STEP_TITLES[step]} closeLabel={T.close} onDismiss={close} size="md" className="add-room-dialog">
      {step === "choose" && (
        <form className="add-room-form" onSubmit={join} noValidate>
          <div className="add-room-code">
            <TextField
              label={T.codeLabel}
              placeholder={T.codePlaceholder}
              value={code}
              maxLength={CODE_MAX}
              autoFocus
              autoComplete="off"
              spellCheck={false}
              error={error ?? undefined}
              onChange={(e) => {
                setCode(e.target.value);
                setError(null);
              }}
            />
            <Button type="submit" variant="primary" busy={busy} disabled={code.trim() === ""}>
              {T.join}
            </Button>
          </div>
          <div className="add-room-links">
            <LinkButton onClick={() => go("new")}>{T.startNew}</LinkButton>
            <LinkButton onClick={() => onClose("explore")}>{T.explore}</LinkButton>
          </div>
          <div className="add-room-actions">
            <Button variant="quiet" onClick={close}>
              {T.cancel}
            </Button>
          </div>
        </form>
      )}

      {step === "new" && (
        <form className="add-room-form" onSubmit={create} noValidate>
          <TextField
            label={T.name}
            placeholder={T.namePlaceholder}
            value={name}
            maxLength={NAME_MAX}
            limit={NAME_MAX}
            autoFocus
            autoComplete="off"
            onChange={(e) => setName(e.target.value)}
          />
          <fieldset className="add-room-who">
            <legend className="add-room-legend">{T.whoCanJoin}</legend>
            {(
              [
                ["invite_only", T.inviteOnly, T.inviteOnlyLine],
                ["public", T.public, T.publicLine],
              ] as const
            ).map(([value, label, line]) => (
              <label key={value} className={cx("add-room-card", who === value && "is-on")}>
                <span className="ui-radio add-room-card-radio">
                  <input
                    type="radio"
                    name="add-room-who"
                    className="ui-radio-input ui-focus-ring"
                    value={value}
                    checked={who === value}
                    onChange={() => setWho(value)}
                  />
                </span>
                <span className="add-room-card-text">
                  <span className="add-room-card-title">{label}</span>
                  <span className="add-room-card-line">{line}</span>
                </span>
              </label>
            ))}
          </fieldset>
          {who === "public" && (
            <TextField
              ref={aboutField}
              label={T.about}
              value={about}
              maxLength={LISTING_ABOUT_MAX}
              limit={LISTING_ABOUT_MAX}
              count={Math.min(about.length, LISTING_ABOUT_MAX)}
              error={aboutInvalid ? (error ?? undefined) : undefined}
              onChange={(e) => {
                setAbout(e.target.value);
                setAboutInvalid(false);
              }}
            />
          )}
          <fieldset className="add-room-look">
            <legend className="add-room-legend">{T.look}</legend>
            <div className="add-room-scenes">
              {ROOM_SCENES.map((scene) => (
                <label key={scene.id} className={cx("add-room-scene", theme === scene.id && "is-on")}>
                  <input
                    type="radio"
                    name="add-room-scene"
                    className="add-room-scene-input"
                    value={scene.id}
                    checked={theme === scene.id}
                    onChange={() => setTheme(scene.id)}
                  />
                  <span className="add-room-scene-picture" aria-hidden="true">
                    {roomThumb(scene.id) && <img src={roomThumb(scene.id)} alt="" draggable={false} />}
                  </span>
                  <span className="add-room-scene-name">{scene.name}</span>
                </label>
              ))}
            </div>
          </fieldset>
          {error && !aboutInvalid && (
            <p className="add-room-error" role="alert">
              {error}
            </p>
          )}
          <div className="add-room-actions">
            <Button variant="quiet" onClick={() => go("choose")} disabled={busy}>
              {T.back}
            </Button>
            <Button type="submit" variant="primary" busy={busy}>
              {T.create}
            </Button>
          </div>
        </form>
      )}

      {step === "invite" && created && (
        <NewRoomInvite
          room={created}
          theme={theme}
          now={now}
          clipboard={clipboard}
          onDone={() => onClose({ roomId: created.id })}
        />
      )}
    </Dialog>
  );
}

type Share = { phase: "loading" } | { phase: "failed" } | { phase: "ready"; url: string; code: string | null };

/** The new room's invite: asked for again on "Try again"; the card's people load beside it. */
function NewRoomInvite({
  room,
  theme,
  now,
  clipboard,
  onDone,
}: {
  room: CreatedRoom;
  theme: string;
  now: () => number;
  clipboard?: InviteClipboard;
  onDone: () => void;
}) {
  const { backend } = useServices();
  const [share, setShare] = useState<Share>({ phase: "loading" });
  const [round, setRound] = useState(0);
  const [people, setPeople] = useState<CardPeople | null>(null);
  const [board] = useState(() => clipboard ?? systemClipboard());

  useEffect(() => {
    let live = true;
    setShare({ phase: "loading" });
    backend.shareInvite().then(
      ({ url, code }) => live && setShare({ phase: "ready", url, code }),
      () => live && setShare({ phase: "failed" }),
    );
    return () => {
      live = false;
    };
  }, [backend, round]);

  useEffect(() => {
    let live = true;
    void (async () => {
      let me: { name: string | null; avatarId: number | null } | null = null;
      try {
        const profile = await backend.getMe();
        me = { name: profile.name || null, avatarId: profile.avatarId };
      } catch {
        // The card keeps its defaults.
      }
      let members = null;
      try {
        members = await backend.getRoomMembers();
      } catch {
        // Just the user, then.
      }
      if (live) setPeople(cardPeopleOf(me, members, now()));
    })();
    return () => {
      live = false;
    };
  }, [backend, now]);

  return (
    <div className="add-room-invite">
      <p className="add-room-lead">{inviteLead(room)}</p>
      {room.listFailed && <InlineError size="sm">{T.listFailed}</InlineError>}
      {share.phase === "failed" && (
        <InlineError onRetry={() => setRound((n) => n + 1)} retryLabel={T.tryAgain}>
          {T.inviteFailed}
        </InlineError>
      )}
      {share.phase === "loading" || (share.phase === "ready" && !people) ? (
        <div className="add-room-making" aria-busy="true">
          <Skeleton shape="block" width={320} height={420} />
          <p role="status">{T.making}</p>
        </div>
      ) : null}
      {share.phase === "ready" && people && (
        <InviteCopyRow
          url={share.url}
          clipboard={board}
          action={
            <Button variant="primary" onClick={onDone}>
              {T.done}
            </Button>
          }
          card={{
            roomName: room.name,
            theme,
            inviterName: people.inviterName,
            inviterAvatar: people.inviterAvatar,
            deskCount: INVITE_CARD_DESKS,
            here: people.here,
            people: people.people,
            code: share.code,
          }}
        />
      )}
    </div>
  );
}
