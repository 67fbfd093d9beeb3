// The first maker screen: a photo (dropped, pasted, chosen or taken with the
// camera), the maker's tips, the idea inputs of rooms and items, and the
// photo consent of the character and pet makers.

import { useEffect, useRef, useState, type ReactNode } from "react";
import { Button } from "../../../ui/Button";
import { Checkbox } from "../../../ui/Choice";
import { TextArea, TextField } from "../../../ui/Field";
import { Icon } from "../../../ui/icons";
import { Chip } from "../../../ui/Pill";
import { Spinner } from "../../../ui/Spinner";
import { InlineError } from "../../../ui/States";
import { MakerDialog } from "./MakerDialog";
import { PICK_TEXTS } from "./makerTexts";
import {
  convertPhoto,
  isAcceptedPhoto,
  itemName,
  ITEM_IDEA_MAX,
  ITEM_NAME_MAX,
  PHOTO_ACCEPT,
  ROOM_IDEA_MAX,
  ROOM_STYLES,
  surpriseStyle,
  type PickedPhoto,
} from "./photoIntake";

export interface PhotoPickScreenProps {
  label: string;
  title: string;
  tips: readonly string[];
  photoNoun: string;
  needsConsent: boolean;
  held?: number;
  busy: boolean;
  error: string | null;
  onBack(): void;
  onContinue(photo: PickedPhoto): void;
  photo: PickedPhoto | null;
  onPhoto(photo: PickedPhoto): void;
  altReady?: boolean;
  onContinueAlt?(): void;
  emptyHint?: string;
  above?: ReactNode;
  below?: ReactNode;
  size?: "md" | "wide";
}

const hasCamera = () =>
  typeof navigator !== "undefined" &&
  typeof navigator.mediaDevices?.getUserMedia === "function" &&
  typeof MediaStream !== "undefined";

export function PhotoPickScreen(props: PhotoPickScreenProps) {
  const { label, photo, onPhoto, needsConsent } = props;
  const [mode, setMode] = useState<"choose" | "camera">("choose");
  const [ownError, setOwnError] = useState<string | null>(null);
  const [opening, setOpening] = useState(false);
  const [dragging, setDragging] = useState(false);
  const [ticked, setTicked] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);

  const take = async (file: File | null | undefined) => {
    if (!file) return;
    setOwnError(null);
    if (!isAcceptedPhoto(file)) {
      setOwnError(PICK_TEXTS.wrongType);
      return;
    }
    setOpening(true);
    try {
      const jpeg = await convertPhoto(file);
      onPhoto({ jpeg, url: URL.createObjectURL(jpeg), name: file.name });
    } catch {
      setOwnError(PICK_TEXTS.unreadable);
    } finally {
      setOpening(false);
    }
  };

  // A pasted image counts as a dropped one, but only while choosing.
  useEffect(() => {
    if (mode !== "choose") return;
    const onPaste = (event: ClipboardEvent) => {
      const item = [...(event.clipboardData?.items ?? [])].find(
        (i) => i.kind === "file" && i.type.startsWith("image/"),
      );
      const file = item?.getAsFile();
      if (file) {
        event.preventDefault();
        void take(file);
      }
    };
    window.addEventListener("paste", onPaste);
    return () => window.removeEventListener("paste", onPaste);
  });

  if (mode === "camera") {
    return (
      <MakerDialog
        step={`${label} · 1 of 3`}
        title={PICK_TEXTS.cameraTitle}
        onBack={() => setMode("choose")}
        onDismiss={props.onBack}
        held={props.held}
      >
        <CameraCapture
          onShot={(shot) => {
            onPhoto(shot);
            setMode("choose");
          }}
        />
      </MakerDialog>
    );
  }

  const ready = (photo !== null || props.altReady === true) && (!needsConsent || ticked) && !props.busy;
  let hint: string | null = null;
  if (!photo && !props.altReady)
    hint = needsConsent && !ticked ? PICK_TEXTS.hintConsentAndPhoto : (props.emptyHint ?? PICK_TEXTS.hintEmpty);
  else if (photo && needsConsent && !ticked) hint = PICK_TEXTS.hintConsent;
  const error = ownError ?? props.error;

  return (
    <MakerDialog
      step={`${label} · 1 of 3`}
      title={props.title}
      onBack={props.onBack}
      onDismiss={props.onBack}
      size={props.size ?? "md"}
      held={props.held}
      footer={
        <div className="maker-footer">
          {hint && <p className="maker-hint">{hint}</p>}
          <Button variant="quiet" onClick={props.onBack}>
            {PICK_TEXTS.cancel}
          </Button>
          <Button
            variant="primary"
            disabled={!ready}
            busy={props.busy}
            onClick={() => (photo ? props.onContinue(photo) : props.onContinueAlt?.())}
          >
            {PICK_TEXTS.continue}
          </Button>
        </div>
      }
    >
      <input
        ref={chooser}
        type="file"
        accept={PHOTO_ACCEPT}
        className="maker-chooser"
        hidden
        data-testid="photo-chooser"
        onChange={(event) => {
          const file = event.target.files?.[0];
          // Cleared, so choosing the same file again still counts.
          event.target.value = "";
          void take(file);
        }}
      />
      {photo ? (
        <div className="maker-picked">
          <img src={photo.url} alt={`Your ${props.photoNoun.toLowerCase()}`} className="maker-picked-thumb" />
          <div className="maker-picked-text">
            <strong>{props.photoNoun}</strong>
            <span>{PICK_TEXTS.picked}</span>
          </div>
          <Button size="sm" onClick={() => chooser.current?.click()}>
            {PICK_TEXTS.change}
          </Button>
        </div>
      ) : (
        <div className="maker-sources">
          <button
            type="button"
            className={`maker-drop ui-focus-ring${dragging ? " maker-drop--over" : ""}`}
            onClick={() => chooser.current?.click()}
            onDragOver={(event) => {
              event.preventDefault();
              setDragging(true);
            }}
            onDragLeave={() => setDragging(false)}
            onDrop={(event) => {
              event.preventDefault();
              setDragging(false);
              void take(event.dataTransfer.files[0]);
            }}
          >
            {opening ? <Spinner size="sm" label={PICK_TEXTS.opening} /> : <Icon name="plus" size={20} />}
            <span className="maker-source-title">{opening ? PICK_TEXTS.opening : PICK_TEXTS.drop}</span>
            <span className="maker-source-small">{PICK_TEXTS.dropSmall}</span>
          </button>
          {hasCamera() && (
            <button
              type="button"
              className="maker-drop maker-drop--camera ui-focus-ring"
              onClick={() => setMode("camera")}
            >
              <span className="maker-camera-icon" aria-hidden="true" />
              <span className="maker-source-title">{PICK_TEXTS.camera}</span>
              <span className="maker-source-small">{PICK_TEXTS.cameraSmall}</span>
            </button>
          )}
        </div>
      )}
      {props.above}
      <ul className="maker-tips" aria-label={PICK_TEXTS.tipsLabel}>
        {props.tips.map((tip) => (
          <li key={tip}>
            <Icon name="check" size={14} />
            {tip}
          </li>
        ))}
      </ul>
      {props.below}
      {needsConsent && (
        <div className="maker-consent">
          <Checkbox label={PICK_TEXTS.consent} checked={ticked} onChange={(event) => setTicked(event.target.checked)} />
          <details className="maker-disclosure">
            <summary>{PICK_TEXTS.disclosure}</summary>
            <ol>
              {PICK_TEXTS.disclosureItems.map(([lead, text]) => (
                <li key={lead}>
                  <strong>{lead}</strong> {text}
                </li>
              ))}
            </ol>
          </details>
        </div>
      )}
      {error && <InlineError>{error}</InlineError>}
    </MakerDialog>
  );
}

/** The live camera and its shutter; the stream stops when the view closes, even if it arrives after. */
export function CameraCapture({ onShot }: { onShot(photo: PickedPhoto): void }) {
  const video = useRef<HTMLVideoElement>(null);
  const [running, setRunning] = useState(false);
  const [failed, setFailed] = useState(false);
  const [shooting, setShooting] = useState(false);

  useEffect(() => {
    let closed = false;
    let stream: MediaStream | null = null;
    navigator.mediaDevices.getUserMedia({ video: { facingMode: "user" }, audio: false }).then(
      (got) => {
        if (closed) {
          for (const track of got.getTracks()) track.stop();
          return;
        }
        stream = got;
        const element = video.current;
        if (!element) return;
        // The shutter waits for the first frame's size, which a shot is drawn at.
        element.onloadedmetadata = () => {
          if (!closed) setRunning(true);
        };
        element.srcObject = got;
        void element.play().catch(() => {});
      },
      () => {
        if (!closed) setFailed(true);
      },
    );
    return () => {
      closed = true;
      for (const track of stream?.getTracks() ?? []) track.stop();
    };
  }, []);

  const shoot = async () => {
    const element = video.current;
    if (!element || !element.videoWidth) return;
    setShooting(true);
    try {
      const canvas = document.createElement("canvas");
      canvas.width = element.videoWidth;
      canvas.height = element.videoHeight;
      canvas.getContext("2d")?.drawImage(element, 0, 0);
      const png = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, "image/png"));
      if (!png) throw new Error("unreadable_photo");
      const jpeg = await convertPhoto(png);
      onShot({ jpeg, url: URL.createObjectURL(jpeg), name: "selfie.jpg" });
    } catch {
      setFailed(true);
    } finally {
      setShooting(false);
    }
  };

  if (failed) return <InlineError>{PICK_TEXTS.cameraMissing}</InlineError>;
  return (
    <div className="maker-camera">
      <video ref={video} muted playsInline autoPlay className="maker-camera-video" />
      <Button variant="primary" disabled={!running} busy={shooting} onClick={() => void shoot()}>
        {PICK_TEXTS.takePhoto}
      </Button>
    </div>
  );
}

export function RoomIdeaInputs({
  idea,
  styleKey,
  onIdea,
  onStyle,
  random = Math.random,
}: {
  idea: string;
  styleKey: string | null;
  onIdea(idea: string): void;
  onStyle(key: string): void;
  random?: () => number;
}) {
  return (
    <div className="maker-ideas">
      <TextArea
        label={PICK_TEXTS.roomIdeaLabel}
        aria-label={PICK_TEXTS.roomIdeaDescribed}
        rows={2}
        maxLength={ROOM_IDEA_MAX}
        limit={ROOM_IDEA_MAX}
        placeholder={PICK_TEXTS.roomIdeaPlaceholder}
        value={idea}
        onChange={(event) => onIdea(event.target.value)}
      />
      <div className="maker-styles-block">
        <span className="maker-label">{PICK_TEXTS.stylesLabel}</span>
        <div className="maker-styles" role="group" aria-label={PICK_TEXTS.stylesGroup}>
          {ROOM_STYLES.map((style) => (
            <Chip key={style.key} selected={styleKey === style.key} onClick={() => onStyle(style.key)}>
              {style.label}
            </Chip>
          ))}
          <Chip tone="accent" onClick={() => onStyle(surpriseStyle(random()))}>
            {PICK_TEXTS.surprise}
          </Chip>
        </div>
      </div>
    </div>
  );
}

export function ItemNameInput({ name, idea, onName }: { name: string; idea: string; onName(name: string): void }) {
  return (
    <div className="maker-item-name">
      <TextField
        label={PICK_TEXTS.itemName}
        maxLength={ITEM_NAME_MAX}
        placeholder={idea.trim() ? itemName("", idea) : PICK_TEXTS.itemNamePlaceholder}
        value={name}
        onChange={(event) => onName(event.target.value)}
      />
      <p className="maker-fine">{PICK_TEXTS.itemLine}</p>
    </div>
  );
}

export function ItemIdeaInput({ idea, onIdea }: { idea: string; onIdea(idea: string): void }) {
  return (
    <TextField
      label={PICK_TEXTS.itemIdeaLabel}
      aria-label={PICK_TEXTS.itemIdeaDescribed}
      maxLength={ITEM_IDEA_MAX}
      placeholder={PICK_TEXTS.itemIdeaPlaceholder}
      value={idea}
      onChange={(event) => onIdea(event.target.value)}
    />
  );
}
