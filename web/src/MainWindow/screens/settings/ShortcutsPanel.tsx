// The keyboard shortcuts panel: the shortcut table (its short list, or all
// of it) and the switch for the system-wide "mark me stuck" hotkey.

import { useState } from "react";
import { isNative } from "../../../shared/bridge";
import { applyHotkey, hotkeyEnabled, setHotkeyEnabled } from "../../../shared/shortcuts/handHotkey";
import { SHORT_LIST, SHORTCUTS } from "../../../shared/shortcuts/shortcutTable";
import { Card } from "../../../ui/Card";
import { Switch } from "../../../ui/Choice";
import { KeyHint } from "../../../ui/KeyHint";
import { SectionHeader } from "../../../ui/Layout";
import { LinkButton } from "../../../ui/Link";
import { InlineError } from "../../../ui/States";
import { SHORTCUT_TEXTS as T } from "./settingsTexts";

export interface ShortcutsPanelProps {
  /** Grabs or lets go of the hotkey; false when the grab failed. */
  apply?: (enable: boolean) => Promise<boolean>;
  /** Only the shell grabs keys; in a plain browser a false answer is no failure. */
  inShell?: boolean;
}

export function ShortcutsPanel({ apply = applyHotkey, inShell = isNative() }: ShortcutsPanelProps) {
  const [all, setAll] = useState(false);
  const [on, setOn] = useState(hotkeyEnabled);
  const [failed, setFailed] = useState(false);
  const shown = all ? SHORTCUTS : SHORTCUTS.filter((s) => SHORT_LIST.includes(s.id));

  const switchHotkey = async (next: boolean) => {
    setOn(next);
    setHotkeyEnabled(next);
    setFailed(false);
    const done = await apply(next);
    // A later switch-off wins over a grab that failed meanwhile.
    if (next && !done && inShell && hotkeyEnabled()) setFailed(true);
  };

  return (
    <section className="settings-section" aria-labelledby="settings-shortcuts">
      <div id="settings-shortcuts">
        <SectionHeader title={T.heading} />
      </div>
      <Card className="settings-card">
        <ul className="settings-shortcuts">
          {shown.map((s) => (
            <li key={s.id} className="settings-shortcut">
              <span>{s.title}</span>
              <KeyHint keys={s.keys} />
            </li>
          ))}
        </ul>
        <LinkButton onClick={() => setAll(!all)}>{all ? T.showFewer : T.showAll(SHORTCUTS.length)}</LinkButton>
        <Switch
          aria-label={T.hotkeyLabel}
          label={
            <span className="settings-hotkey-label">
              {T.hotkeyLabel} <KeyHint keys={T.hotkeyKeys} />
            </span>
          }
          checked={on}
          onChange={(event) => void switchHotkey(event.target.checked)}
        />
        {failed && <InlineError size="sm">{T.hotkeyFailed}</InlineError>}
      </Card>
    </section>
  );
}
