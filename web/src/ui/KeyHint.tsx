// A keyboard shortcut as keys: Ctrl + K. Ctrl is the primary modifier on
// this desktop, in every hint.

import { Fragment } from "react";
import "./kit.css";
import "./KeyHint.css";

export function KeyHint({ keys }: { keys: readonly string[] }) {
  return (
    <kbd className="ui-keyhint" aria-label={keys.join("+")}>
      {keys.map((key, index) => (
        <Fragment key={index}>
          {index > 0 && <span className="ui-keyhint-plus">+</span>}
          <kbd className="ui-keyhint-key">{key}</kbd>
        </Fragment>
      ))}
    </kbd>
  );
}
