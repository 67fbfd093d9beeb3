// What each maker's preview and settled screens draw.

import { useEffect, useState, type ReactNode } from "react";
import { Button } from "../../../ui/Button";
import { Chip, StatusPill } from "../../../ui/Pill";
import { SegmentedControl } from "../../../ui/SegmentedControl";
import { Skeleton, Spinner } from "../../../ui/Spinner";
import { builtInAsset } from "../../../shared/looks/builtInArt";
import { emptyDesk } from "../../../shared/roomPictures";
import { GemMark } from "../../gems/GemBadge";
import type { GenJob } from "../../makers/genJobs";
import {
  drawnArtGeometry,
  previewLayout,
  themeArtGeometry,
  type RoomArtGeometry,
  type PercentBox,
} from "../../stage/stageGeometry";
import type { PreviewInputs } from "./MakerFlow";

const working = (i: number) => builtInAsset(`avatar-${String((i % 12) + 1).padStart(2, "0")}-working.png`);
const pct = (v: number) => `${v}%`;
const boxStyle = (b: PercentBox) => ({
  left: pct(b.left),
  top: pct(b.top),
  width: pct(b.width),
  height: pct(b.height),
});

/** Replays an entrance one animation frame after its key changes (so it plays again after every redraw). */
function usePlay(key: string): number {
  const [round, setRound] = useState(0);
  useEffect(() => {
    const frame = requestAnimationFrame(() => setRound((n) => n + 1));
    return () => cancelAnimationFrame(frame);
  }, [key]);
  return round;
}

// ---- characters ----------------------------------------------------------------

const POSES = [
  ["working", "Working"],
  ["need_hand", "Hand up"],
  ["celebrating", "Cheering"],
  ["annoyed-left", "Side-eye L"],
  ["annoyed-right", "Side-eye R"],
] as const;

export function CharacterPreview({ urls, job, photoUrl, playKey }: PreviewInputs) {
  const round = usePlay(playKey);
  const features = Array.isArray(job.preview?.meta.features)
    ? (job.preview!.meta.features as unknown[]).filter((f): f is string => typeof f === "string")
    : [];
  return (
    <div className="maker-char-preview">
      <div className="maker-char-row">
        <div className="maker-tilt maker-tilt--small">
          {photoUrl ? (
            <img src={photoUrl} alt="Your photo" />
          ) : (
            <div className="maker-silhouette" role="img" aria-label="Selfie" />
          )}
        </div>
        <span className="maker-arrow" aria-hidden="true">
          →
        </span>
        <div
          className="maker-stage-box"
          style={{ backgroundImage: `url(${themeArtGeometry("snowy_cabin").wideUrl})` }}
          role="img"
          aria-label="Your character at its desk"
        >
          {round > 0 && (
            <img key={`${playKey}-${round}`} className="maker-sparkle" src={builtInAsset("sparkle-burst.png")} alt="" />
          )}
          <img
            className="maker-desk maker-desk-figure"
            src={urls.working ?? builtInAsset("character-working.png")}
            alt=""
          />
          <img className="maker-desk" src={emptyDesk()} alt="" />
        </div>
      </div>
      {features.length > 0 && (
        <div className="maker-chips" role="list" aria-label="Matched features">
          {features.map((f) => (
            <span role="listitem" key={f}>
              <Chip>{f}</Chip>
            </span>
          ))}
        </div>
      )}
    </div>
  );
}

/** Which poses show: the first once it exists, the others once they exist and the job no longer finishes. */
export function shownPoses(urls: Record<string, string>, finishing: boolean): boolean[] {
  return POSES.map(([file], i) => Boolean(urls[file]) && (i === 0 || !finishing));
}

export function CharacterSettled({ urls, pending, onStartNext, nextCost }: PreviewInputs) {
  const shown = shownPoses(urls, pending === true);
  return (
    <div className="maker-settled">
      <ul className="maker-poses" aria-label="Poses">
        {POSES.map(([file, caption], i) => (
          <li key={file}>
            {shown[i] ? <img src={urls[file]} alt={caption} /> : <Skeleton shape="block" width={64} height={84} />}
            <span>{caption}</span>
            <small>{shown[i] ? "done" : "drawing"}</small>
          </li>
        ))}
      </ul>
      {onStartNext && (
        <NextCard title="Make your room match?" line="Room from a photo · " cost={nextCost} onStart={onStartNext} />
      )}
    </div>
  );
}

function NextCard({ title, line, cost, onStart }: { title: string; line: string; cost?: number; onStart(): void }) {
  return (
    <div className="maker-next-card">
      <div>
        <strong>{title}</strong>
        <span>
          {line}
          <GemMark size={14} /> {cost}
        </span>
      </div>
      <Button size="sm" variant="primary" onClick={onStart}>
        Start
      </Button>
    </div>
  );
}

// ---- pets -----------------------------------------------------------------------

const PET_TILES = [
  ["sit", "Sit", 0],
  ["sleep", "Sleep", 180],
  ["stretch", "Stretch", 240],
  ["walk1", "Walk", 300],
] as const;

/** The pet's width in the room crop: 0.4 desks × the sprite's ratio × the frame's ratio, in percent. */
export const PET_CROP_WIDTH = 0.4 * 10.5 * (344 / 260) * (155 / 144);

function WalkFrames({ urls }: { urls: Record<string, string> }) {
  const [frame, setFrame] = useState(0);
  useEffect(() => {
    const timer = setInterval(() => setFrame((f) => (f + 1) % 4), 150);
    return () => clearInterval(timer);
  }, []);
  return <img src={urls[`walk${frame + 1}`] ?? urls.walk1} alt="Walk" />;
}

function PetRoom({ petUrl, settled }: { petUrl: string | undefined; settled: boolean }) {
  const people = [25.5, 44.5, 63];
  return (
    <div
      className="maker-pet-room"
      style={{ backgroundImage: `url(${themeArtGeometry("snowy_cabin").wideUrl})` }}
      role="img"
      aria-label={settled ? "Your pet beside your desk" : "Your pet and the built-in cat beside your desk"}
    >
      {people.map((left, i) => (
        <img
          key={left}
          src={working(i)}
          alt=""
          className={i === 2 ? "maker-mirrored" : undefined}
          style={{ left: pct(left), width: "10.5%", bottom: "3%" }}
        />
      ))}
      {settled ? (
        petUrl && <img src={petUrl} alt="" style={{ left: "37.2%", width: "6.5%", bottom: "3%" }} />
      ) : (
        <>
          {petUrl && (
            <img
              src={petUrl}
              alt=""
              style={{ left: pct(40.25 - PET_CROP_WIDTH / 2), width: pct(PET_CROP_WIDTH), bottom: "3%" }}
            />
          )}
          <img
            src="/pets/cat-sit.png"
            alt=""
            style={{ left: pct(59 - PET_CROP_WIDTH / 2), width: pct(PET_CROP_WIDTH), bottom: "3%" }}
          />
          <span className="maker-pet-tag maker-pet-tag--mine" style={{ left: pct(40.25) }}>
            Your pet
          </span>
          <span className="maker-pet-tag" style={{ left: pct(59) }}>
            Built-in cat
          </span>
        </>
      )}
    </div>
  );
}

export function PetPreview({ urls, playKey }: PreviewInputs) {
  const tiles = PET_TILES.filter(([file]) => urls[file]);
  return (
    <div className="maker-pet-preview">
      <div
        key={playKey}
        className="maker-pet-tiles"
        style={{ gridTemplateColumns: `repeat(${Math.min(2, Math.max(1, tiles.length))}, 1fr)` }}
      >
        {tiles.map(([file, caption, delay]) => (
          <figure key={file} className="maker-pet-tile" style={{ animationDelay: `${delay}ms` }}>
            {file === "walk1" ? <WalkFrames urls={urls} /> : <img src={urls[file]} alt={caption} />}
            <figcaption>{caption}</figcaption>
          </figure>
        ))}
        {tiles.length === 0 && <Skeleton shape="block" width={140} height={150} />}
      </div>
      <div>
        <h3 className="maker-label">Beside your desk</h3>
        <PetRoom petUrl={urls.sit} settled={false} />
      </div>
    </div>
  );
}

export function PetSettled({ urls }: PreviewInputs) {
  return <PetRoom petUrl={urls.sit} settled />;
}

// ---- rooms ----------------------------------------------------------------------

export interface PreviewArt {
  id: string;
  geometry: RoomArtGeometry;
  tallUrl: string;
  focusX: number;
}

/** The room art a job drew; null until its wide picture has an address. */
export function artFromJob(job: GenJob, urls: Record<string, string>): PreviewArt | null {
  const wide = urls.wide;
  if (!wide) return null;
  const geometry = drawnArtGeometry(wide, job.preview?.meta);
  return { id: job.id, geometry, tallUrl: urls.tall ?? wide, focusX: geometry.focusX };
}

export function RoomArtPreview({
  art,
  count,
  overlay,
  playKey,
}: {
  art: RoomArtGeometry;
  count: number;
  overlay?: (layout: ReturnType<typeof previewLayout>) => ReactNode;
  playKey?: string;
}) {
  const layout = previewLayout(count, art);
  return (
    <div className="maker-room-stage" key={playKey}>
      <img className="maker-room-art" src={art.wideUrl} alt="" style={boxStyle(layout.art)} />
      {layout.desks.map((desk, i) => (
        <img key={i} className="maker-room-desk" src={working(i)} alt="" style={boxStyle(desk)} />
      ))}
      {overlay?.(layout)}
    </div>
  );
}

export function RoomPreview({ urls, job, playKey, hint }: PreviewInputs) {
  const [count, setCount] = useState(10);
  const art = artFromJob(job, urls);
  if (!art) return <p className="maker-fine">Loading the preview…</p>;
  return (
    <div className="maker-room-preview">
      <RoomArtPreview art={art.geometry} count={count} playKey={playKey} />
      <div className="maker-room-side">
        <SegmentedControl
          label="Desks to show"
          value={count}
          onChange={setCount}
          options={[
            { value: 5, label: "5 desks" },
            { value: 10, label: "10 desks" },
          ]}
        />
        <h3 className="maker-label">Phone view</h3>
        <div className="maker-phone" role="img" aria-label="Your room, phone view">
          <div
            className="maker-phone-screen"
            style={{
              backgroundImage: `url(${art.tallUrl})`,
              backgroundPosition: urls.tall ? "center" : `${art.focusX * 100}% 50%`,
            }}
          />
        </div>
        {hint && <p className="maker-fine">{hint}</p>}
      </div>
    </div>
  );
}

export function RoomSettled({
  urls,
  job,
  pending,
  onStartNext,
  nextCost,
  storeArt,
}: PreviewInputs & { storeArt?: PreviewArt | null }) {
  const art = storeArt && storeArt.id === job.resultId ? storeArt : artFromJob(job, urls);
  return (
    <div className="maker-room-preview">
      <div className="maker-room-live">
        {art ? <RoomArtPreview art={art.geometry} count={10} /> : <Spinner label="Loading the preview…" />}
        <div className="maker-toast" role="status">
          Your room is live for everyone
        </div>
      </div>
      <div className="maker-room-side">
        {pending && <StatusPill tone="focus">Finishing your phone view…</StatusPill>}
        {onStartNext && (
          <NextCard title="Add something of yours?" line="Item from a photo · " cost={nextCost} onStart={onStartNext} />
        )}
      </div>
    </div>
  );
}

// ---- items ----------------------------------------------------------------------

/** The size slider's 0–1 as the item's scale, 0.5–1.6. */
export const sliderScale = (slider: number): number => 0.5 + Math.max(0, Math.min(1, slider)) * 1.1;
export const SLIDER_AT_ONE = (1 - 0.5) / 1.1;

/** The item beside the stage's last desk, as percentages of the stage. */
export function itemBesideDesk(desk: PercentBox, scale: number): { left: number; bottom: number; width: number } {
  const width = desk.width * 0.4 * scale;
  return {
    width,
    left: Math.min(100 - width, desk.left + desk.width * 0.92),
    bottom: 100 - (desk.top + desk.height) - 0.5,
  };
}

export function ItemPreview({ urls, job, roomArt }: PreviewInputs & { roomArt: RoomArtGeometry }) {
  const [slider, setSlider] = useState(SLIDER_AT_ONE);
  const scale = sliderScale(slider);
  const name = job.input.name ?? "Your item";
  return (
    <div className="maker-item-preview">
      <div>
        <div
          className="maker-floor-tile"
          style={{ backgroundImage: `url(${roomArt.wideUrl})` }}
          role="img"
          aria-label="Your item on the floor"
        >
          {urls.sprite && <img src={urls.sprite} alt="" style={{ width: `${Math.round(46 * scale)}%` }} />}
        </div>
        <label className="maker-slider">
          <span>Size</span>
          <input
            type="range"
            min={0}
            max={1}
            step={0.01}
            value={slider}
            onChange={(e) => setSlider(Number(e.target.value))}
          />
        </label>
        <p className="maker-fine">{`${name} stands on the floor beside a desk. Drag it anywhere after you keep it.`}</p>
      </div>
      <RoomArtPreview
        art={roomArt}
        count={10}
        overlay={(layout) => {
          const last = layout.desks[layout.desks.length - 1];
          if (!last || !urls.sprite) return null;
          const at = itemBesideDesk(last, scale);
          return (
            <img
              className="maker-room-item"
              src={urls.sprite}
              alt=""
              style={{ left: pct(at.left), bottom: pct(at.bottom), width: pct(at.width) }}
            />
          );
        }}
      />
    </div>
  );
}

export function ItemSettled({ urls, job, pending, keptSprite }: PreviewInputs & { keptSprite: string | null }) {
  const sprite = keptSprite ?? urls.sprite ?? null;
  return (
    <div className="maker-item-settled">
      {sprite ? <img src={sprite} alt="" /> : <Spinner label="Finishing…" />}
      <strong>{job.input.name ?? "Your item"}</strong>
      <span>{pending ? "Finishing…" : "Ready to place in your room."}</span>
    </div>
  );
}
