// The room music's control: a play/pause toggle that shows whether music is
// heard, and a pop-over with the volume, the loop for this room and the
// user's own file. The pop-over opens from its chevron, from ArrowDown on the
// toggle, or when the pointer rests on the toggle; it closes when the pointer
// has left both for a moment, or by the page's Escape and outside-press rule.

import {
  useEffect,
  useId,
  useLayoutEffect,
  useRef,
  useState,
  type KeyboardEvent,
  type ReactNode,
  type RefObject,
} from "react";
import { createPortal } from "react-dom";
import { useDismiss } from "../../shared/dismissStack";
import { cx } from "../../ui/classNames";
import { Tooltip } from "../../ui/Tooltip";
import { LOOPS, isLoopTheme, loopLabel, type LoopTheme } from "./musicLibrary";
import { musicStatus, resolveMusic, wanted as isWanted } from "./musicMix";
import { useMusicState, type MusicStore } from "./musicStore";
import "../../ui/Popover.css";
import "./music.css";

export const MUSIC_BUTTON_TEXTS = {
  pause: "Pause room music",
  play: "Play room music",
  options: "Music options",
  title: "Room music",
  volume: "Music volume",
  pauseShort: "Pause",
  playShort: "Play",
  music: "Music",
  roomDefault: "Room default",
  chooseFile: "Choose a file…",
  chooseFileLabel: "Choose a music file",
  remove: (name: string) => `Remove ${name}`,
  changeFailed: "Couldn't change the music. Try again.",
  onlyYou: "Only you hear it.",
} as const;

export const OWN_FILE_ACCEPT = ".mp3,.m4a,.wav,.ogg,audio/mpeg,audio/mp4,audio/wav,audio/ogg";

export const OPEN_AFTER_MS = 500;
export const CLOSE_AFTER_MS = 250;
const POPOVER_WIDTH = 260;
const GAP = 6;
const EDGE = 8;
const BOTTOM_ROOM = 16;

export interface MusicButtonProps {
  store: MusicStore;
  /** Starts loading a loop the user is about to pick. */
  preload: (theme: LoopTheme) => void;
  roomId: string | null;
  theme: string | null;
  focusing: boolean;
  away: boolean;
  /** The gallery's states: the pop-over open at once, drawn in place below the toggle. */
  shownInPlace?: boolean;
}

/** Where the pop-over goes: below the toggle, right edges aligned, inside the window. */
export function popoverPlace(toggle: DOMRect, viewport: { width: number; height: number }) {
  const top = toggle.bottom + GAP;
  const left = Math.max(EDGE, Math.min(toggle.right - POPOVER_WIDTH, viewport.width - EDGE - POPOVER_WIDTH));
  return { top, left, width: POPOVER_WIDTH, maxHeight: Math.max(0, viewport.height - top - BOTTOM_ROOM) };
}

function EqualiserBars({ faded }: { faded: boolean }) {
  return (
    <span className={cx("room-music-bars", faded && "room-music-bars--faded")} aria-hidden="true">
      <span />
      <span />
      <span />
    </span>
  );
}

export function MusicButton({ store, preload, roomId, theme, focusing, away, shownInPlace = false }: MusicButtonProps) {
  const state = useMusicState(store);
  const wanted = isWanted(state);
  const choice = (roomId !== null && state.choices[roomId]) || { kind: "default" as const };
  const resolved = resolveMusic(choice, theme, state.failed);
  const status = musicStatus({
    prefs: state.prefs,
    wish: state.wish,
    inRoom: roomId !== null,
    foreground: true,
    theme: resolved.key,
    focusing,
    away,
  });

  // A pop-over the pointer opened closes when the pointer leaves; one opened by a press stays until dismissed.
  const [openedBy, setOpenedBy] = useState<"hover" | "press" | null>(shownInPlace ? "press" : null);
  const open = openedBy !== null;
  const [error, setError] = useState<string | null>(null);
  const toggle = useRef<HTMLButtonElement>(null);
  const chevron = useRef<HTMLButtonElement>(null);
  const popover = useRef<HTMLDivElement>(null);
  const focusSlider = useRef(false);
  const openTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const close = () => {
    clearTimeout(openTimer.current);
    clearTimeout(closeTimer.current);
    if (popover.current?.contains(document.activeElement)) toggle.current?.focus();
    setOpenedBy(null);
  };
  useDismiss(open, close, { within: [toggle, chevron, popover] });
  useEffect(
    () => () => {
      clearTimeout(openTimer.current);
      clearTimeout(closeTimer.current);
    },
    [],
  );

  // Resting on the toggle opens; leaving both the toggle and the pop-over closes, unless the pointer comes back.
  const pointerIn = (opens: boolean) => {
    clearTimeout(closeTimer.current);
    if (opens && !open) {
      clearTimeout(openTimer.current);
      openTimer.current = setTimeout(() => setOpenedBy((by) => by ?? "hover"), OPEN_AFTER_MS);
    }
  };
  const pointerOut = () => {
    clearTimeout(openTimer.current);
    if (openedBy === "hover") closeTimer.current = setTimeout(close, CLOSE_AFTER_MS);
  };
  const pressOpen = () => {
    clearTimeout(openTimer.current);
    clearTimeout(closeTimer.current);
    setOpenedBy("press");
  };

  const onToggleKey = (event: KeyboardEvent) => {
    if (event.key !== "ArrowDown") return;
    event.preventDefault();
    focusSlider.current = true;
    pressOpen();
  };

  const attempt = (change: () => void) => {
    try {
      change();
      setError(null);
    } catch {
      setError(MUSIC_BUTTON_TEXTS.changeFailed);
    }
  };

  const label = wanted ? MUSIC_BUTTON_TEXTS.pause : MUSIC_BUTTON_TEXTS.play;
  return (
    <div className="room-music" data-status={status}>
      <Tooltip label={label} disabled={open}>
        <button
          ref={toggle}
          type="button"
          className="room-music-toggle ui-focus-ring"
          aria-label={label}
          aria-pressed={wanted}
          onClick={() => store.toggle()}
          onKeyDown={onToggleKey}
          onPointerEnter={() => pointerIn(true)}
          onPointerLeave={pointerOut}
        >
          {status === "off" ? <span aria-hidden="true">♪</span> : <EqualiserBars faded={status === "faded"} />}
        </button>
      </Tooltip>
      <button
        ref={chevron}
        type="button"
        className="room-music-chevron ui-focus-ring"
        aria-label={MUSIC_BUTTON_TEXTS.options}
        aria-expanded={open}
        aria-haspopup="dialog"
        // A press keeps a pop-over the pointer opened; a second press closes it.
        onClick={() => (openedBy === "press" ? close() : pressOpen())}
      >
        <span aria-hidden="true">▾</span>
      </button>
      {open && (
        <MusicPopover
          inPlace={shownInPlace}
          anchor={toggle}
          popover={popover}
          focusSlider={focusSlider}
          onPointerEnter={() => pointerIn(false)}
          onPointerLeave={pointerOut}
        >
          <h2 className="room-music-title">{MUSIC_BUTTON_TEXTS.title}</h2>
          <input
            className="room-music-volume"
            type="range"
            min={0}
            max={1}
            step={0.05}
            value={state.prefs.volume}
            aria-label={MUSIC_BUTTON_TEXTS.volume}
            onChange={(event) => store.setVolume(Number(event.target.value))}
          />
          <button type="button" className="room-music-play ui-focus-ring" onClick={() => store.toggle()}>
            {wanted ? MUSIC_BUTTON_TEXTS.pauseShort : MUSIC_BUTTON_TEXTS.playShort}
          </button>
          <MusicRows
            store={store}
            preload={preload}
            roomId={roomId}
            theme={theme}
            failed={choice.kind === "own" && state.failed.has(choice.id)}
            attempt={attempt}
            onError={setError}
          />
          {(error ?? resolved.notice) && (
            <p className="room-music-status" role="status">
              {error ?? resolved.notice}
            </p>
          )}
          <p className="room-music-fine">{MUSIC_BUTTON_TEXTS.onlyYou}</p>
        </MusicPopover>
      )}
    </div>
  );
}

function MusicPopover({
  inPlace,
  anchor,
  popover,
  focusSlider,
  onPointerEnter,
  onPointerLeave,
  children,
}: {
  inPlace: boolean;
  anchor: RefObject<HTMLButtonElement | null>;
  popover: RefObject<HTMLDivElement | null>;
  focusSlider: RefObject<boolean>;
  onPointerEnter: () => void;
  onPointerLeave: () => void;
  children: ReactNode;
}) {
  const [place, setPlace] = useState<ReturnType<typeof popoverPlace> | null>(null);
  useLayoutEffect(() => {
    const measure = () => {
      if (!anchor.current) return;
      setPlace(popoverPlace(anchor.current.getBoundingClientRect(), { width: innerWidth, height: innerHeight }));
    };
    measure();
    window.addEventListener("resize", measure);
    return () => window.removeEventListener("resize", measure);
  }, [anchor]);
  useEffect(() => {
    if (!focusSlider.current) return;
    focusSlider.current = false;
    popover.current?.querySelector<HTMLInputElement>('input[type="range"]')?.focus();
  }, [focusSlider, popover]);

  // ArrowDown/ArrowUp step through the music rows; from outside them they go to the first or the last.
  const onKey = (event: KeyboardEvent) => {
    if (event.key !== "ArrowDown" && event.key !== "ArrowUp") return;
    const target = event.target as HTMLElement;
    if (target instanceof HTMLInputElement && target.type === "range") return;
    const rows = [...(popover.current?.querySelectorAll<HTMLElement>("[data-music-row]:not(:disabled)") ?? [])];
    if (rows.length === 0) return;
    event.preventDefault();
    const at = rows.indexOf(target);
    const down = event.key === "ArrowDown";
    const next = at < 0 ? (down ? 0 : rows.length - 1) : Math.min(rows.length - 1, Math.max(0, at + (down ? 1 : -1)));
    rows[next]?.focus();
  };

  const panel = (
    <div
      ref={popover}
      role="dialog"
      aria-label={MUSIC_BUTTON_TEXTS.title}
      className={cx("ui-popover", "room-music-popover", inPlace && "room-music-popover--in-place")}
      style={
        inPlace
          ? { width: POPOVER_WIDTH }
          : {
              position: "fixed",
              top: place?.top ?? 0,
              left: place?.left ?? 0,
              width: place?.width ?? POPOVER_WIDTH,
              maxHeight: place?.maxHeight,
              visibility: place ? "visible" : "hidden",
            }
      }
      onPointerEnter={onPointerEnter}
      onPointerLeave={onPointerLeave}
      onKeyDown={onKey}
    >
      {children}
    </div>
  );
  return inPlace ? panel : createPortal(panel, document.body);
}

function MusicRows({
  store,
  preload,
  roomId,
  theme,
  failed,
  attempt,
  onError,
}: {
  store: MusicStore;
  preload: (theme: LoopTheme) => void;
  roomId: string | null;
  theme: string | null;
  failed: boolean;
  attempt: (change: () => void) => void;
  onError: (message: string | null) => void;
}) {
  const state = useMusicState(store);
  const picker = useRef<HTMLInputElement>(null);
  const heading = useId();
  const choice = (roomId !== null && state.choices[roomId]) || { kind: "default" as const };
  const noRoom = roomId === null;
  // A failed own file leaves the room's default playing, and shows it so.
  const selected = choice.kind === "own" && failed ? "default" : choice.kind === "track" ? choice.theme : choice.kind;
  const defaultLabel = isLoopTheme(theme)
    ? `${MUSIC_BUTTON_TEXTS.roomDefault} · ${loopLabel(theme)}`
    : MUSIC_BUTTON_TEXTS.roomDefault;

  const row = (key: string, text: string, pick: () => void, warm?: () => void) => (
    <button
      key={key}
      type="button"
      role="radio"
      aria-checked={selected === key}
      className="room-music-row ui-focus-ring"
      data-music-row=""
      disabled={noRoom}
      onClick={pick}
      onPointerEnter={warm}
      onFocus={warm}
    >
      <span className="room-music-row-text">{text}</span>
      {selected === key && (
        <span className="room-music-check" aria-hidden="true">
          ✓
        </span>
      )}
    </button>
  );

  const chooseFile = async (file: File | undefined) => {
    if (!file || roomId === null) return;
    try {
      const result = await store.chooseOwnFile(roomId, file);
      onError(result.ok ? null : result.message);
    } catch {
      onError(MUSIC_BUTTON_TEXTS.changeFailed);
    }
  };

  return (
    <>
      <h3 className="room-music-heading" id={heading}>
        {MUSIC_BUTTON_TEXTS.music}
      </h3>
      <div className="room-music-rows" role="radiogroup" aria-labelledby={heading}>
        {row("default", defaultLabel, () => roomId && attempt(() => store.chooseLoop(roomId, "default")))}
        {LOOPS.map((loop) =>
          row(
            loop.theme,
            loop.label,
            () => roomId && attempt(() => store.chooseLoop(roomId, loop.theme)),
            () => preload(loop.theme),
          ),
        )}
        {choice.kind === "own" && (
          <div className="room-music-own">
            {row("own", `♪ ${choice.name}`, () => undefined)}
            <button
              type="button"
              className="room-music-remove ui-focus-ring"
              aria-label={MUSIC_BUTTON_TEXTS.remove(choice.name)}
              onClick={() => roomId && attempt(() => store.removeOwnFile(roomId))}
            >
              ×
            </button>
          </div>
        )}
      </div>
      {choice.kind !== "own" && (
        <>
          <button
            type="button"
            className="room-music-row ui-focus-ring"
            data-music-row=""
            disabled={noRoom}
            onClick={() => picker.current?.click()}
          >
            <span className="room-music-row-text">{MUSIC_BUTTON_TEXTS.chooseFile}</span>
          </button>
          <input
            ref={picker}
            type="file"
            hidden
            accept={OWN_FILE_ACCEPT}
            aria-label={MUSIC_BUTTON_TEXTS.chooseFileLabel}
            onChange={(event) => {
              const file = event.target.files?.[0];
              event.target.value = "";
              void chooseFile(file);
            }}
          />
        </>
      )}
    </>
  );
}
