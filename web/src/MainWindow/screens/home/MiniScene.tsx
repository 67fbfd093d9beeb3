// A small picture of a room: its wide art, up to four of the people here at
// fixed places on the floor line, and the room's bubble over its person.

import type { CSSProperties } from "react";
import { CharacterImage } from "../../../shared/looks/CharacterImage";
import { pictureUrl } from "../../../shared/roomPictures";
import { wideArtFile } from "../../stage/stageThemes";
import { HOME, bubblePlace, peopleHere, roomBubble, sceneShares, spriteWidth, type HomeRoom } from "./homeRules";
import { HOME_TEXTS } from "./homeTexts";

export interface SceneSize {
  width: number;
  height: number;
  /** The floor line as a share of the height. */
  floor: number;
  sprite: number;
  /** Where the art sits vertically, as a CSS percentage. */
  artY: string;
}

export const CARD_SCENE: SceneSize = { width: 212, height: 124, floor: 0.97, sprite: 52, artY: "80%" };
export const SEAT_SCENE: SceneSize = { width: 220, height: 124, floor: 0.9, sprite: 58, artY: "74%" };

export function MiniScene({
  room,
  size,
  bubble = true,
  drawnArt = null,
}: {
  room: HomeRoom;
  size: SceneSize;
  bubble?: boolean;
  /** The room's own drawn picture; the theme's shows under it until it loads, and if it cannot. */
  drawnArt?: string | null;
}) {
  const people = peopleHere(room).slice(0, HOME.sceneMax);
  const shares = sceneShares(people.length);
  const feet = size.height * size.floor;
  const width = spriteWidth(size.sprite);
  const said = bubble ? roomBubble(room) : null;
  const saidIndex = said ? people.findIndex((p) => p.userId === said.userId) : -1;
  const art = [drawnArt, pictureUrl(wideArtFile(room.theme))].filter((url) => !!url).map((url) => `url("${url}")`);
  const style: CSSProperties = {
    width: size.width,
    height: size.height,
    backgroundImage: art.length > 0 ? art.join(", ") : undefined,
    backgroundPosition: `center ${size.artY}`,
  };
  let bubbleView = null;
  if (said && saidIndex >= 0) {
    const x = (shares[saidIndex] ?? 0.5) * size.width;
    const place = bubblePlace(said.text, x, size.width, feet, size.sprite);
    bubbleView = (
      <div
        className={`home-bubble is-${said.kind}`}
        style={{ left: place.left, width: place.width, top: place.bottom, ["--tail" as string]: `${place.tail}px` }}
        title={said.text}
      >
        <span className="home-bubble-label">
          {said.kind === "stuck" ? HOME_TEXTS.bubbleHelp : HOME_TEXTS.bubbleWin}
        </span>
        <span className="home-bubble-text">{said.text}</span>
      </div>
    );
  }
  return (
    <div className="home-scene" style={style} aria-hidden="true">
      {people.map((p, i) => (
        <CharacterImage
          key={p.userId}
          kind="sprite"
          look={p.look}
          avatarId={p.avatarId ?? 1}
          pose={p.pose ?? "working"}
          className={`home-scene-sprite${p.away ? " is-away" : ""}`}
          style={{
            left: (shares[i] ?? 0.5) * size.width - width / 2,
            top: feet - size.sprite,
            width,
            height: size.sprite,
          }}
        />
      ))}
      {bubbleView}
    </div>
  );
}
