// "Edit character": the builder beside a preview of the look at a desk.
// Saving stores the look and tells the window's engine, so every view
// draws the new one; a failure keeps the dialog open with its text.

import { useState } from "react";
import { plainErrorText } from "../../../shared/backendErrors";
import { CharacterImage } from "../../../shared/looks/CharacterImage";
import { emptyDesk } from "../../../shared/roomPictures";
import { useSend } from "../../../shared/snapshotSlice";
import type { BuilderLook, Look } from "../../../shared/snapshot";
import { Button } from "../../../ui/Button";
import { Dialog } from "../../../ui/Dialog";
import { InlineError } from "../../../ui/States";
import { useServices } from "../../root/services";
import { CharacterBuilder } from "../builder/CharacterBuilder";
import { lookOfBuilder } from "../builder/builderLooks";
import { EDITOR_TEXTS as T, MAKE_LABELS } from "./charactersTexts";
import { editorButtons, editorStart, isDirty, type EditorState } from "./editorView";
import { MakeButton } from "./PickerSection";
import "./characters.css";

export interface CharacterEditorProps {
  look: Look | null;
  avatarId: number | null;
  onClose: () => void;
  /** Closes the editor and opens the character maker; without it there is no make button. */
  onMakeFromPhoto?: () => void;
  characterCost: number;
}

export function CharacterEditor({ look, avatarId, onClose, onMakeFromPhoto, characterCost }: CharacterEditorProps) {
  const { backend } = useServices();
  const send = useSend();
  const [start] = useState(() => editorStart(look, avatarId));
  const [state, setState] = useState<EditorState>({ start: start.look, current: start.look, touched: false });
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const buttons = editorButtons(state, saving);
  const showsAvatar = !start.ownLook && !state.touched;

  const choose = (next: BuilderLook) => {
    setError(null);
    setState((s) => ({ ...s, current: next, touched: true }));
  };

  const primary = async () => {
    if (!isDirty(state)) return onClose();
    const saved = lookOfBuilder(state.current);
    setSaving(true);
    setError(null);
    try {
      await backend.setLook(saved);
    } catch (failure) {
      setSaving(false);
      setError(plainErrorText(failure));
      return;
    }
    send({ type: "look_saved", look: saved });
    onClose();
  };

  const dismiss = () => {
    if (!saving) onClose();
  };

  return (
    <Dialog
      open
      size="lg"
      className="character-editor"
      title={T.title}
      closeLabel={T.close}
      onDismiss={dismiss}
      actions={
        <>
          {buttons.cancel && (
            <Button variant="quiet" onClick={dismiss}>
              {T.cancel}
            </Button>
          )}
          <Button variant="primary" busy={saving} onClick={() => void primary()}>
            {buttons.primary}
          </Button>
        </>
      }
    >
      <div className="editor-body">
        <div className="editor-preview">
          <div className="editor-desk" role="img" aria-label={T.atDesk}>
            <CharacterImage
              kind="sprite"
              pose="working"
              look={showsAvatar ? null : lookOfBuilder(state.current)}
              avatarId={avatarId}
              className="editor-desk-sprite"
            />
            {emptyDesk() && <img className="editor-desk-table" src={emptyDesk()} alt="" draggable={false} />}
          </div>
          {showsAvatar && <p className="editor-note">{T.note}</p>}
        </div>
        <div className="editor-builder">
          <CharacterBuilder look={state.current} choose={choose} />
          {onMakeFromPhoto && (
            <MakeButton
              label={MAKE_LABELS.character}
              cost={characterCost}
              disabled={saving}
              onClick={() => {
                if (saving) return;
                onMakeFromPhoto();
              }}
            />
          )}
        </div>
      </div>
      {error && <InlineError size="sm">{error}</InlineError>}
    </Dialog>
  );
}
