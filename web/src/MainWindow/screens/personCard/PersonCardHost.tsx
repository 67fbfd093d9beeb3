// Shows the person card while the person sheet holds someone, and loads it
// again when the sheet's version moves. A new person starts a new card.

import { lazyDialog } from "../../frame/lazyPlace";
import { personSheet, usePersonSheet, type PersonSheetStore } from "../../people/personSheet";

// The card's chunk loads the first time someone's card opens.
const PersonCard = lazyDialog(() => import("./PersonCard").then((m) => m.PersonCard));

export function PersonCardHost({ store = personSheet }: { store?: PersonSheetStore }) {
  const { person, version } = usePersonSheet(store);
  if (!person) return null;
  return <PersonCard key={`${person.userId}|${person.startStep ?? "main"}`} hint={person} version={version} />;
}
