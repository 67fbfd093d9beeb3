// Every stored picture on one page: the built-in avatars through the
// character image element, everything else by the address the pages use,
// and the stage's wall lines the wide room pictures are drawn to.

import { createRoot } from "react-dom/client";
import art from "virtual:rarederuza-art";
import { CharacterImage } from "../../src/shared/looks/CharacterImage";
import { sideGlance } from "../../src/shared/looks/builtInArt";
import type { SpritePose } from "../../src/shared/looks/lookData";
import { STAGE_THEMES } from "../../src/MainWindow/stage/stageThemes";

const PETS: Record<string, string[]> = {
  cat: ["sit", "sleep", "stretch", "walk1", "walk2", "walk3", "walk4"],
  dog: ["sit", "sleep", "walk1", "walk2", "walk3", "walk4"],
  dragon: ["fly1", "fly2", "fly3", "fly4", "hover", "sit", "sleep"],
  hamster: ["sit", "sleep", "walk1", "walk2", "walk3", "walk4"],
};
const POSES: SpritePose[] = ["working", "need_hand", "celebrating"];
const ids = Array.from({ length: 12 }, (_, i) => i + 1);

function Page() {
  return (
    <div>
      {ids.map((id) => (
        <span key={id}>
          <CharacterImage kind="head" look={null} avatarId={id} alt={`head ${id}`} />
          {POSES.map((pose) => (
            <CharacterImage
              key={pose}
              kind="sprite"
              look={null}
              avatarId={id}
              pose={pose}
              alt={`sprite ${id} ${pose}`}
            />
          ))}
          <img alt={`glance ${id} left`} src={sideGlance(id, "left")} />
          <img alt={`glance ${id} right`} src={sideGlance(id, "right")} />
        </span>
      ))}
      {Object.entries(art).map(([name, url]) => (
        <img key={name} alt={`asset ${name}`} src={url} />
      ))}
      <output id="stage-wall-lines">
        {JSON.stringify(Object.fromEntries(Object.entries(STAGE_THEMES).map(([theme, t]) => [theme, t.wallY])))}
      </output>
      {Object.entries(PETS).flatMap(([kind, poses]) =>
        poses.map((pose) => (
          <img key={`${kind}-${pose}`} alt={`pet ${kind}-${pose}`} src={`/pets/${kind}-${pose}.png`} />
        )),
      )}
    </div>
  );
}

createRoot(document.getElementById("root")!).render(<Page />);
