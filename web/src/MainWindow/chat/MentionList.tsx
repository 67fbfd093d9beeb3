// The names a mention picker offers, above its text box. Pressing on the
// list never takes focus from the text box.

import { CharacterImage } from "../../shared/looks/CharacterImage";
import type { MentionPicker } from "./useMentionPicker";
import "./MentionList.css";

export const MENTION_LIST_LABEL = "People to mention";

export function MentionList({ picker, id }: { picker: MentionPicker; id?: string }) {
  if (picker.candidates.length === 0) return null;
  return (
    <div
      ref={picker.listRef}
      id={id}
      className="hm-mention-list"
      role="listbox"
      aria-label={MENTION_LIST_LABEL}
      onMouseDown={(event) => event.preventDefault()}
    >
      {picker.candidates.map((candidate, i) => (
        <div
          key={candidate.userId}
          id={id ? `${id}-${i}` : undefined}
          role="option"
          aria-selected={i === picker.selected}
          className={i === picker.selected ? "hm-mention-option is-selected" : "hm-mention-option"}
          onMouseEnter={() => picker.setIndex(i)}
          onClick={() => picker.pick(i)}
        >
          <CharacterImage
            kind="head"
            look={candidate.look}
            avatarId={candidate.avatarId}
            name={candidate.name}
            className="hm-mention-head"
          />
          <span className="hm-mention-name">{candidate.name}</span>
          {candidate.token !== `@${candidate.name}` && <span className="hm-mention-token">{candidate.token}</span>}
        </div>
      ))}
    </div>
  );
}
