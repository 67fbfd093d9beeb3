// The today list in a dialog of its own, for sitting down, saving, or simply
// updating the list; and the "📝 Update" button that opens it over the stage.

import { useId, useRef, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { Button, IconButton } from "../../ui/Button";
import { useDismiss } from "../dismissStack";
import type { TodayStore } from "../today/todayStore";
import { BUSY_BUTTON, DEFAULT_DIALOG_TITLE, DIALOG_BUTTON, listCounts, type ListDialogMode } from "./editorRules";
import { TodayListEditor, useTodayVersion } from "./TodayListEditor";
import "./ListDialog.css";

/** Where the room page keeps the slot a dialog over the stage is drawn into. */
export const STAGE_SLOT_ATTRIBUTE = "data-stage-slot";
export const STAGE_SLOT_SELECTOR = `[${STAGE_SLOT_ATTRIBUTE}]`;

export interface ListDialogProps {
  store: TodayStore;
  mode: ListDialogMode;
  onClose: () => void;
  onConfirm: () => void;
  title?: string;
  banner?: ReactNode;
  error?: string | null;
  busy?: boolean;
  overStage?: boolean;
}

function shownSlot(): HTMLElement | null {
  const slot = document.querySelector<HTMLElement>(STAGE_SLOT_SELECTOR);
  if (!slot || slot.hidden || !slot.isConnected || getComputedStyle(slot).display === "none") return null;
  return slot;
}

export function ListDialog({
  store,
  mode,
  onClose,
  onConfirm,
  title = DEFAULT_DIALOG_TITLE,
  banner,
  error,
  busy = false,
  overStage = false,
}: ListDialogProps) {
  useTodayVersion(store);
  const [asking, setAsking] = useState(false);
  const card = useRef<HTMLDivElement>(null);
  const titleId = useId();
  const counts = listCounts(store.mine().items);
  const needsItem = mode === "sit" && !counts.hasOpen;

  useDismiss(!busy && !asking, onClose, { within: [card] });

  const slot = overStage ? shownSlot() : null;
  const dialog = (
    <div className={`list-dialog-layer${slot ? " in-stage" : " fixed"}`}>
      <div
        className="list-dialog-backdrop"
        data-testid="list-dialog-backdrop"
        onClick={() => !busy && !asking && onClose()}
      />
      <div ref={card} className="list-dialog" role="dialog" aria-modal="true" aria-labelledby={titleId}>
        <header className="list-dialog-header">
          <h2 id={titleId} className="list-dialog-title">
            {title}
          </h2>
          <p className="list-dialog-description">Tick what’s done. Add what’s next.</p>
          <IconButton className="list-dialog-close" icon="close" label="Close" tooltip={false} onClick={onClose} />
        </header>
        {banner}
        <TodayListEditor store={store} autoFocusAdd onAsking={setAsking} />
        <div className="list-dialog-hints">
          <p className="list-dialog-hint">✋ Need help on any item asks the room for help.</p>
          <p className="list-dialog-hint">Your room can see this list.</p>
        </div>
        {error && (
          <p className="list-dialog-error" role="alert">
            {error}
          </p>
        )}
        {needsItem && <p className="list-dialog-hint">Add what you’re working on first.</p>}
        <Button variant="primary" block disabled={needsItem || busy} busy={busy} onClick={onConfirm}>
          {busy ? BUSY_BUTTON : DIALOG_BUTTON[mode]}
        </Button>
        <footer className="list-dialog-foot">Finished items move to Tasks at the end of the day.</footer>
      </div>
    </div>
  );
  return createPortal(dialog, slot ?? document.body);
}

/** Opens the list dialog over the stage; closing and confirming both just close it. */
export function UpdateListButton({ store }: { store: TodayStore }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <Button size="sm" title="Update your list" onClick={() => setOpen(true)}>
        📝 Update
      </Button>
      {open && (
        <ListDialog
          store={store}
          mode="done"
          overStage
          onClose={() => setOpen(false)}
          onConfirm={() => setOpen(false)}
        />
      )}
    </>
  );
}
