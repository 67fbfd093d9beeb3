// The chat-review switch: on only after the choice dialog's "Allow", off at
// once (put back if the backend refuses), and disabled until the backend has
// answered.

import { useEffect, useState } from "react";
import { Switch } from "../../../ui/Choice";
import { InlineError } from "../../../ui/States";
import { ChatReviewChoiceDialog } from "../../settings/ChatReviewChoiceDialog";
import type { LegalApi } from "../../signIn/legalStatus";
import { PRIVACY_TEXTS as T, SETTINGS_TEXTS } from "./settingsTexts";
import { chatReviewSwitch } from "./settingsView";

export function ChatReviewSwitch({ legal }: { legal: Pick<LegalApi, "status" | "setChatReviewConsent"> }) {
  const [on, setOn] = useState<boolean | null>(null);
  const [choosing, setChoosing] = useState(false);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    let live = true;
    legal.status().then(
      (status) => live && setOn(chatReviewSwitch(status)),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [legal]);

  const change = (next: boolean) => {
    setError(null);
    if (next) return setChoosing(true);
    setOn(false);
    legal.setChatReviewConsent(false).catch(() => {
      setOn(true);
      setError(SETTINGS_TEXTS.somethingWrong);
    });
  };

  return (
    <div className="settings-chat-review">
      <Switch
        label={T.chatReview}
        hint={T.chatReviewNote}
        checked={on ?? false}
        disabled={on === null}
        onChange={(event) => change(event.target.checked)}
      />
      {error && <InlineError size="sm">{error}</InlineError>}
      {choosing && (
        <ChatReviewChoiceDialog
          api={legal}
          onChosen={(chosen, status) => {
            setOn(status ? chatReviewSwitch(status) : chosen);
            setChoosing(false);
          }}
          onClose={() => setChoosing(false)}
        />
      )}
    </div>
  );
}
