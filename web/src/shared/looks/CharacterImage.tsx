// The one element every view uses to draw a person: the best picture of their
// look that loads, backing off from addresses that failed.

import { useEffect, useMemo, useState, useSyncExternalStore, type CSSProperties, type Ref } from "react";
import type { Look } from "../snapshot";
import { type ArtKind, firstDrawable, imageCandidates, publicBase, recordFailure } from "./characterArt";
import type { LookCatalog } from "./catalog";
import { currentCatalog, loadCatalog, onCatalog } from "./loadCatalog";
import type { SpritePose } from "./lookData";

/** How long the old picture stays under a new one in smooth mode. */
const CROSSFADE_MS = 130;
/** Redraw this long after the earliest back-off ends, so the address is due. */
const WAKE_SLACK_MS = 20;

// Addresses this page has fully loaded; smooth mode shows them without waiting.
const loaded = new Set<string>();

let charactersBase: string | null | undefined;
function charactersBaseOnce(): string | null {
  if (charactersBase === undefined) charactersBase = publicBase("characters");
  return charactersBase;
}

export interface CharacterImageProps {
  kind: ArtKind;
  look: Look | null | undefined;
  avatarId?: number | null;
  pose?: SpritePose;
  className?: string;
  style?: CSSProperties;
  alt?: string;
  imgRef?: Ref<HTMLImageElement>;
  smooth?: boolean;
  skeleton?: boolean;
  /** Whose picture it is: a head with nothing to draw shows this name's first letter. */
  name?: string;
}

export function initialOf(name: string | undefined): string {
  const first = Array.from((name ?? "").trim())[0];
  return first ? first.toUpperCase() : "?";
}

const discStyle: CSSProperties = {
  display: "inline-flex",
  alignItems: "center",
  justifyContent: "center",
  borderRadius: "50%",
  // The kit's letter disc: a soft tile with the letter in the accent.
  background: "var(--tile)",
  color: "var(--accent-text)",
  fontWeight: 700,
  aspectRatio: "1",
  overflow: "hidden",
  userSelect: "none",
};

function LetterDisc({
  name,
  alt,
  className,
  style,
}: Pick<CharacterImageProps, "name" | "alt" | "className" | "style">) {
  return (
    <span
      className={className}
      style={{ ...discStyle, ...style }}
      role="img"
      aria-label={alt || name || undefined}
      data-letter-disc=""
    >
      {initialOf(name)}
    </span>
  );
}

export function CharacterImage(props: CharacterImageProps) {
  const {
    kind,
    look,
    avatarId = 1,
    pose = "working",
    className,
    style,
    alt = "",
    imgRef,
    smooth = false,
    skeleton = false,
    name,
  } = props;
  const catalog = useSyncExternalStore(onCatalog, currentCatalog);
  useEffect(() => {
    void loadCatalog();
  }, []);
  const candidates = useMemo(
    () => imageCandidates({ kind, look, avatarId, pose, base: charactersBaseOnce(), catalog }),
    [kind, look, avatarId, pose, catalog],
  );
  const [, setTick] = useState(0);
  const redraw = () => setTick((t) => t + 1);
  const { url, wakeAt } = firstDrawable(candidates);

  useEffect(() => {
    if (url !== null || wakeAt === null) return;
    const timer = setTimeout(redraw, Math.max(0, wakeAt - Date.now()) + WAKE_SLACK_MS);
    return () => clearTimeout(timer);
  }, [url, wakeAt]);

  const fail = (failed: string) => {
    recordFailure(failed);
    redraw();
  };

  if (smooth) {
    return <SmoothImage url={url} onFail={fail} {...{ kind, className, style, alt, imgRef, skeleton, name }} />;
  }
  if (url === null) return kind === "head" ? <LetterDisc {...{ name, alt, className, style }} /> : null;
  return (
    <img
      key={url}
      ref={imgRef}
      src={url}
      alt={alt}
      className={className}
      style={style}
      draggable={false}
      onError={() => fail(url)}
      onLoad={(e) => {
        if (e.currentTarget.naturalWidth === 0) fail(url);
      }}
    />
  );
}

interface SmoothProps extends Pick<
  CharacterImageProps,
  "kind" | "className" | "style" | "alt" | "imgRef" | "skeleton" | "name"
> {
  url: string | null;
  onFail: (url: string) => void;
}

function SmoothImage({ url, onFail, kind, className, style, alt, imgRef, skeleton, name }: SmoothProps) {
  const [shown, setShown] = useState<string | null>(() => (url !== null && loaded.has(url) ? url : null));
  const [under, setUnder] = useState<string | null>(null);

  useEffect(() => {
    if (url === null || url === shown) return;
    let live = true;
    let clear: ReturnType<typeof setTimeout> | undefined;
    const show = () => {
      setUnder(shown);
      setShown(url);
      clear = setTimeout(() => live && setUnder(null), CROSSFADE_MS);
    };
    if (loaded.has(url)) {
      show();
    } else {
      const probe = new Image();
      probe.src = url;
      probe
        .decode()
        .then(() => {
          if (!live) return;
          if (probe.naturalWidth === 0) return onFail(url);
          loaded.add(url);
          show();
        })
        .catch(() => live && onFail(url));
    }
    return () => {
      live = false;
      if (clear) clearTimeout(clear);
    };
    // `shown` is read only as the picture to keep underneath.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [url]);

  if (shown === null) {
    if (url === null) return kind === "head" ? <LetterDisc {...{ name, alt, className, style }} /> : null;
    return skeleton ? <span className={className} style={style} data-skeleton="" aria-hidden="true" /> : null;
  }
  const layer: CSSProperties = { position: "absolute", inset: 0, width: "100%", height: "100%", objectFit: "contain" };
  return (
    <span className={className} style={{ position: "relative", display: "inline-block", ...style }}>
      {under !== null && under !== shown && (
        <img src={under} alt="" aria-hidden="true" style={layer} draggable={false} />
      )}
      <img ref={imgRef} src={shown} alt={alt} style={layer} draggable={false} />
    </span>
  );
}

/** Starts loading a look's best picture so it shows at once when needed. */
export function preload(
  kind: ArtKind,
  look: Look | null | undefined,
  catalog: LookCatalog = currentCatalog(),
  pose: SpritePose = "working",
): void {
  const [first] = imageCandidates({ kind, look, pose, base: charactersBaseOnce(), catalog });
  if (!first || typeof Image === "undefined") return;
  const probe = new Image();
  probe.onerror = () => {};
  probe.src = first;
}
