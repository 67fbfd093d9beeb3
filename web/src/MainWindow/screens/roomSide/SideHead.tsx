// A person's head in the side column's rows and cards.

import { CharacterImage } from "../../../shared/looks/CharacterImage";
import type { SidePerson } from "./sidePeople";

export function Head({
  person,
  className,
}: {
  person: Pick<SidePerson, "name" | "avatarId" | "look">;
  className: string;
}) {
  return (
    <CharacterImage
      kind="head"
      look={person.look}
      avatarId={person.avatarId ?? 1}
      name={person.name}
      className={className}
    />
  );
}
