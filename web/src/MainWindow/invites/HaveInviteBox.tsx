// "Have an invite?" on the sign-in screen: someone who was sent a link before
// they had an account pastes it here, and it waits for them through sign-in.

import { useEffect, useRef, useState, type FormEvent } from "react";
import { deviceTimeZone, weekdayClockIn } from "../../shared/time/timeZone";
import { INVITE_HOSTS, routeInvite } from "./inviteLinks";
import { useServices } from "../root/services";
import { Button } from "../../ui/Button";
import { TextField } from "../../ui/Field";
import { Icon } from "../../ui/icons";
import { InlineError } from "../../ui/States";
import "./haveInvite.css";

export const HAVE_INVITE_TEXTS = {
  heading: "Have an invite?",
  hint: "Paste a link or type a code.",
  field: "Invite link or code",
  continue: "Continue",
  notInvite: "That is not an invite link or code.",
  gone: "This invite is no longer available. Ask the sender for a new link.",
  offline: "Can't check this invite right now. Try again when you're back online.",
  roomSaved: "Invite saved. It opens once you are signed in.",
  codeSaved: "Code saved. We check it once you are signed in.",
  aFriend: "A friend",
} as const;

type Outcome =
  { kind: "alert"; text: string } | { kind: "saved"; text: string } | { kind: "friend"; title: string; line: string };

export interface HaveInviteBoxProps {
  timeZone?: () => string;
}

export function HaveInviteBox({ timeZone = deviceTimeZone }: HaveInviteBoxProps) {
  const { invites, pendingInvites: store } = useServices();
  const [text, setText] = useState("");
  const [checking, setChecking] = useState(false);
  const [outcome, setOutcome] = useState<Outcome | null>(null);
  const placeholder = `${INVITE_HOSTS[0] ?? "rarederuza"}/d/...`;
  // The box sits low on the sign-in screen: its answer is brought into view.
  const answer = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (outcome) answer.current?.scrollIntoView?.({ block: "nearest" });
  }, [outcome]);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (checking || text.trim() === "") return;
    const routed = routeInvite(text);
    if (!routed) {
      setOutcome({ kind: "alert", text: HAVE_INVITE_TEXTS.notInvite });
      return;
    }
    if (routed.kind !== "friend") {
      store.remember(
        routed.kind === "room" ? { kind: "room", value: routed.token } : { kind: "code", value: routed.value },
      );
      setOutcome({
        kind: "saved",
        text: routed.kind === "room" ? HAVE_INVITE_TEXTS.roomSaved : HAVE_INVITE_TEXTS.codeSaved,
      });
      return;
    }
    setChecking(true);
    try {
      const preview = await invites.preview(routed.token);
      if (preview.status !== "ok") {
        setOutcome({ kind: "alert", text: HAVE_INVITE_TEXTS.gone });
        return;
      }
      store.remember({ kind: "friend", value: routed.token });
      const parts = [
        preview.pickedStart ? `You picked ${weekdayClockIn(preview.pickedStart, timeZone())}` : null,
        preview.roomName,
      ].filter((p): p is string => !!p);
      setOutcome({
        kind: "friend",
        title: `${preview.senderFirstName || HAVE_INVITE_TEXTS.aFriend} wants to cowork with you`,
        line: parts.join(" · "),
      });
    } catch (failure) {
      const offline =
        failure instanceof Error && "code" in failure && (failure as { code: unknown }).code === "network";
      setOutcome({ kind: "alert", text: offline ? HAVE_INVITE_TEXTS.offline : HAVE_INVITE_TEXTS.gone });
    } finally {
      setChecking(false);
    }
  };

  return (
    <form className="have-invite" onSubmit={(e) => void submit(e)} aria-labelledby="have-invite-heading">
      <div className="have-invite-text">
        <h2 id="have-invite-heading" className="have-invite-heading">
          {HAVE_INVITE_TEXTS.heading}
        </h2>
        <p className="have-invite-hint">{HAVE_INVITE_TEXTS.hint}</p>
      </div>
      <div className="have-invite-row">
        <TextField
          label={HAVE_INVITE_TEXTS.field}
          hideLabel
          placeholder={placeholder}
          autoComplete="off"
          spellCheck={false}
          value={text}
          onChange={(e) => {
            setText(e.target.value);
            setOutcome(null);
          }}
        />
        <Button type="submit" busy={checking} disabled={!checking && text.trim() === ""}>
          {HAVE_INVITE_TEXTS.continue}
        </Button>
      </div>
      <div ref={answer} className="have-invite-answer">
        {outcome?.kind === "alert" && <InlineError size="sm">{outcome.text}</InlineError>}
        {outcome?.kind === "saved" && (
          <p className="have-invite-saved" role="status">
            <Icon name="check" />
            {outcome.text}
          </p>
        )}
        {outcome?.kind === "friend" && (
          <div className="have-invite-card" role="status">
            <strong className="have-invite-card-title">{outcome.title}</strong>
            {outcome.line && <span className="have-invite-card-line">{outcome.line}</span>}
          </div>
        )}
      </div>
    </form>
  );
}
