// A made thing's picture in the Store: the photo character's working pose,
// the built character, a drawn pet's or a built-in pet's sit picture, or the
// empty tile.

import { useState } from "react";
import { CharacterImage } from "../../../shared/looks/CharacterImage";
import { petSitting } from "../../../shared/looks/builtInArt";
import { petFile, photoFile, publicBase } from "../../../shared/looks/characterArt";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import type { SlotPicture as Picture } from "./gemsView";

export function SlotPicture({ picture, pose = "working" }: { picture: Picture; pose?: "working" | "head" }) {
  const me = useSnapshotSlice((s) => s.me);
  const [missing, setMissing] = useState<string | null>(null);
  if (!picture) return <span className="store-picture store-picture--empty" aria-hidden="true" />;
  if (picture.kind === "look")
    return (
      <span className="store-picture" aria-hidden="true">
        <CharacterImage
          kind={pose === "head" ? "head" : "sprite"}
          pose="working"
          look={me?.look ?? null}
          avatarId={me?.avatarId ?? 1}
          name={me?.name}
        />
      </span>
    );
  const url =
    picture.kind === "photo"
      ? photoFile({ id: picture.id }, pose, publicBase("characters"))
      : picture.kind === "drawnPet"
        ? petFile({ id: picture.id }, "sit")
        : petSitting(picture.pet);
  return (
    <span className="store-picture" aria-hidden="true">
      {/* A picture that cannot be read leaves the soft tile, never a broken image. */}
      {url && missing !== url && <img src={url} alt="" draggable={false} onError={() => setMissing(url)} />}
    </span>
  );
}
