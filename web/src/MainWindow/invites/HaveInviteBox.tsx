// "Have an invite?" on the sign-in screen: someone who was sent a link before
// they had an account pastes it here, and it waits for them through sign-in.

import { useState, type FormEvent } from "react";
import { deviceTimeZone, weekdayClockIn } from "../../shared/time/timeZone";
import { INVITE_HOSTS, routeInvite } from "./inviteLinks";
import { useServices } from "../root/services";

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
      <h2 id="have-invite-heading">{HAVE_INVITE_TEXTS.heading}</h2>
      <p className="hint">{HAVE_INVITE_TEXTS.hint}</p>
      <input
        type="text"
        aria-label={HAVE_INVITE_TEXTS.field}
        placeholder={placeholder}
        autoComplete="off"
        spellCheck={false}
        value={text}
        onChange={(e) => {
          setText(e.target.value);
          setOutcome(null);
        }}
      />
      <button type="submit" className="ghost" disabled={checking || text.trim() === ""}>
        {HAVE_INVITE_TEXTS.continue}
      </button>
      {outcome?.kind === "alert" && <p role="alert">{outcome.text}</p>}
      {outcome?.kind === "saved" && <p role="status">{outcome.text}</p>}
      {outcome?.kind === "friend" && (
        <div className="invite-card" role="status">
          <strong>{outcome.title}</strong>
          {outcome.line && <span>{outcome.line}</span>}
        </div>
      )}
    </form>
  );
}
