// The names a mention picker offers, above its text box. Pressing on the
// list never takes focus from the text box.

import { CharacterImage } from "../../shared/looks/CharacterImage";
import type { MentionPicker } from "./useMentionPicker";
import "../../ui/Popover.css";
import "./MentionList.css";

export const MENTION_LIST_LABEL = "People to mention";

export function MentionList({ picker, id }: { picker: MentionPicker; id?: string }) {
  if (picker.candidates.length === 0) return null;
  return (
    <div
      ref={picker.listRef}
      id={id}
      className="hm-mention-list ui-popover ui-menu"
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
          className={
            i === picker.selected ? "hm-mention-option ui-menu-item is-selected" : "hm-mention-option ui-menu-item"
          }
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
