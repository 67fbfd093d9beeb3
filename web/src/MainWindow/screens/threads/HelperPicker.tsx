// "Who helped?" after marking a stuck chat solved: the people who replied
// or were around, or "Figured it out myself". Whatever happens, it closes.

import { useEffect, useState } from "react";
import type { HelperOption, ThreadsApi } from "../../../shared/threads/threadsApi";
import { Button } from "../../../ui/Button";
import { Chip } from "../../../ui/Pill";
import { THREAD_TEXTS } from "./threadTexts";

export type HelperChoice = { kind: "none" } | { kind: "myself" } | { kind: "people"; ids: string[] };

/** Picking a person drops "myself"; picking "myself" drops every person. */
export function toggleHelper(choice: HelperChoice, pick: string | "myself"): HelperChoice {
  if (pick === "myself") return choice.kind === "myself" ? { kind: "none" } : { kind: "myself" };
  const ids = choice.kind === "people" ? choice.ids : [];
  const next = ids.includes(pick) ? ids.filter((id) => id !== pick) : [...ids, pick];
  return next.length === 0 ? { kind: "none" } : { kind: "people", ids: next };
}

export function HelperPicker({
  api,
  threadId,
  onClose,
}: {
  api: Pick<ThreadsApi, "stuckHelperOptions" | "recordStuckHelpers">;
  threadId: string;
  onClose: () => void;
}) {
  const [options, setOptions] = useState<HelperOption[]>([]);
  const [choice, setChoice] = useState<HelperChoice>({ kind: "none" });
  const [saving, setSaving] = useState(false);
  useEffect(() => {
    let live = true;
    api.stuckHelperOptions(threadId).then(
      (list) => live && setOptions(list),
      () => live && setOptions([]),
    );
    return () => {
      live = false;
    };
  }, [api, threadId]);

  const done = () => {
    if (choice.kind === "none" || saving) return;
    setSaving(true);
    api
      .recordStuckHelpers(threadId, choice.kind === "people" ? choice.ids : [])
      .catch(() => {})
      .finally(onClose);
  };

  return (
    <div className="hm-helpers" role="group" aria-label={THREAD_TEXTS.whoHelpedLabel}>
      <p className="hm-helpers-title">{THREAD_TEXTS.whoHelped}</p>
      <p className="hm-helpers-line">{THREAD_TEXTS.whoHelpedLine}</p>
      <div className="hm-helpers-chips">
        {options.map((o) => (
          <Chip
            key={o.userId}
            selected={choice.kind === "people" && choice.ids.includes(o.userId)}
            onClick={() => setChoice((c) => toggleHelper(c, o.userId))}
          >
            {o.name || THREAD_TEXTS.someone}
          </Chip>
        ))}
        <Chip selected={choice.kind === "myself"} onClick={() => setChoice((c) => toggleHelper(c, "myself"))}>
          {THREAD_TEXTS.myself}
        </Chip>
      </div>
      <div className="hm-helpers-actions">
        <Button size="sm" variant="quiet" onClick={onClose}>
          {THREAD_TEXTS.skip}
        </Button>
        <Button size="sm" variant="primary" disabled={choice.kind === "none" || saving} busy={saving} onClick={done}>
          {THREAD_TEXTS.done}
        </Button>
      </div>
    </div>
  );
}
