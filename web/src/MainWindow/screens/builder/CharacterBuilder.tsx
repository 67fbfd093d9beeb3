// The character builder: body, hairstyle, beard, colours, and the look in
// each of its poses. Every option is drawn in the look it would make; the
// pictures of every option are fetched ahead, so a choice shows at once.

import { useEffect, useMemo, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { builderKey } from "../../../shared/looks/builderLook";
import { CharacterImage, preload } from "../../../shared/looks/CharacterImage";
import type { BuilderLook } from "../../../shared/snapshot";
import { SegmentedControl } from "../../../ui/SegmentedControl";
import { lookOfBuilder } from "./builderLooks";
import { BUILDER_TEXTS } from "./builderTexts";
import { builderView, gridStep, type BuilderOption } from "./builderView";
import "./CharacterBuilder.css";

export interface CharacterBuilderProps {
  look: BuilderLook;
  choose: (look: BuilderLook) => void;
}

const preloadSprite = (look: BuilderLook) => preload("sprite", lookOfBuilder(look));

function CutGrid({ cuts, choose }: { cuts: BuilderOption[]; choose: (look: BuilderLook) => void }) {
  const tiles = useRef<(HTMLButtonElement | null)[]>([]);
  const pressedIndex = Math.max(
    0,
    cuts.findIndex((cut) => cut.pressed),
  );
  const [focusIndex, setFocusIndex] = useState(pressedIndex);
  const roving = Math.min(focusIndex, cuts.length - 1);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const target = gridStep(event.key, roving, cuts.length);
    if (target === null) return;
    event.preventDefault();
    setFocusIndex(target);
    tiles.current[target]?.focus();
  };

  return (
    <div className="builder-cuts" role="group" aria-label={BUILDER_TEXTS.hairstyle} onKeyDown={onKeyDown}>
      {cuts.map((cut, index) => (
        <button
          key={cut.key}
          ref={(el) => {
            tiles.current[index] = el;
          }}
          type="button"
          className="builder-tile"
          aria-pressed={cut.pressed}
          tabIndex={index === roving ? 0 : -1}
          onClick={() => choose(cut.look)}
          onFocus={() => {
            setFocusIndex(index);
            preloadSprite(cut.look);
          }}
          onPointerEnter={() => preloadSprite(cut.look)}
        >
          <CharacterImage kind="head" look={lookOfBuilder(cut.look)} className="builder-tile-head" />
          <span className="builder-tile-label">{cut.label}</span>
        </button>
      ))}
    </div>
  );
}

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="builder-section">
      <h2 className="builder-section-title">{title}</h2>
      {children}
    </section>
  );
}

export function CharacterBuilder({ look, choose }: CharacterBuilderProps) {
  const view = useMemo(() => builderView(look), [look]);
  const current = lookOfBuilder(look);

  const key = builderKey(look);
  useEffect(() => {
    for (const offered of view.offered) {
      const drawn = lookOfBuilder(offered);
      preload("head", drawn);
      preload("sprite", drawn);
    }
    // The options follow the look; its key says when they changed.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key]);

  return (
    <div className="character-builder">
      <Section title={BUILDER_TEXTS.body}>
        <div className="builder-bodies" role="group" aria-label={BUILDER_TEXTS.body}>
          {view.bodies.map((body) => (
            <div key={body.key} className="builder-body">
              <button
                type="button"
                className="builder-body-button"
                aria-label={body.label}
                aria-pressed={body.pressed}
                onClick={() => choose(body.look)}
              >
                <CharacterImage kind="head" look={lookOfBuilder(body.look)} className="builder-body-head" />
              </button>
              <span className="builder-caption" aria-hidden="true">
                {body.caption}
              </span>
            </div>
          ))}
        </div>
      </Section>

      <Section title={BUILDER_TEXTS.hairstyle}>
        <CutGrid key={view.bodies.find((b) => b.pressed)?.key} cuts={view.cuts} choose={choose} />
      </Section>

      {view.beard && (
        <Section title={BUILDER_TEXTS.facialHair}>
          <SegmentedControl
            label={BUILDER_TEXTS.facialHair}
            size="sm"
            options={view.beard.map(({ key, label }) => ({ value: key, label }))}
            value={view.beard.find((option) => option.pressed)!.key}
            onChange={(value) => choose(view.beard!.find((option) => option.key === value)!.look)}
          />
        </Section>
      )}

      <Section title={BUILDER_TEXTS.colours}>
        {view.swatchRows.map((row) => (
          <div key={row.field} className="builder-swatch-row" role="group" aria-label={row.title}>
            <p className="builder-swatch-title" aria-hidden="true">
              {row.title}
            </p>
            <div className="builder-swatches">
              {row.swatches.map((swatch) => (
                <button
                  key={swatch.key}
                  type="button"
                  className="builder-swatch"
                  aria-label={swatch.label}
                  aria-pressed={swatch.pressed}
                  title={swatch.label}
                  style={{ backgroundColor: swatch.colour }}
                  onClick={() => choose(swatch.look)}
                />
              ))}
            </div>
          </div>
        ))}
      </Section>

      <Section title={BUILDER_TEXTS.poses}>
        <ul className="builder-poses">
          {view.poses.map(({ pose, label }) => (
            <li key={pose} className="builder-pose">
              <CharacterImage kind="sprite" look={current} pose={pose} alt="" className="builder-pose-sprite" />
              <span className="builder-caption">{label}</span>
            </li>
          ))}
        </ul>
      </Section>
    </div>
  );
}
