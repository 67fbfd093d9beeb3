// The person menu: what the user can do with someone in the room, opened
// from their figure. Navigation actions close it first; adding, accepting
// and cheering stay in it and show their progress in their own entry. A
// result that comes back after the menu closed is dropped with it.

import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { plainErrorText } from "../../../shared/backendErrors";
import { openSitCard } from "../../../shared/deskActions";
import { useDismiss } from "../../../shared/dismissStack";
import { raisePageEvent } from "../../../shared/pageEvents";
import { useTick } from "../../../shared/sharedClock";
import type { AppCommand, Buddy } from "../../../shared/snapshot";
import { capsWord, durationText, toneOf } from "../../../shared/statusWords";
import type { StatusDiscussion } from "../../../shared/threads/threadsApi";
import { cx } from "../../../ui/classNames";
import { StatusPill } from "../../../ui/Pill";
import type { QuillmoorState } from "../../backend/peopleRecords";
import { bumpPeopleVersion, openPerson, type PersonHint } from "../../people/personSheet";
import { requestErrorText } from "../../people/quillmoorRelation";
import { useServices } from "../../root/services";
import {
  edgeEnabled,
  menuPlacement,
  nextEnabled,
  personMenuItems,
  type MenuAnchor,
  type MenuItem,
  type QuillmoorStep,
} from "./personMenu";
import { MENU_TEXTS } from "./personMenuTexts";
import "./scenePopups.css";

export interface PersonMenuProps {
  person: Buddy;
  anchor: MenuAnchor;
  seated: boolean;
  canPlay: boolean;
  focusing: boolean;
  pokeReadyAt: number | null;
  discussions: readonly StatusDiscussion[];
  refreshDiscussions: () => Promise<void>;
  roomName: string;
  roomStyle: PersonHint["roomStyle"];
  send: (command: AppCommand) => void;
  onSelect: (userId: string) => void;
  onClose: () => void;
  /** Off only where several menus show at once (the gallery). */
  takeFocus?: boolean;
}

/** The person's latest status post with the given system event. */
function latestPost(discussions: readonly StatusDiscussion[], userId: string, event: string): StatusDiscussion | null {
  let latest: StatusDiscussion | null = null;
  for (const d of discussions) {
    if (d.authorId !== userId || d.systemEvent !== event) continue;
    if (!latest || Date.parse(d.createdAt) > Date.parse(latest.createdAt)) latest = d;
  }
  return latest;
}

export function PersonMenu(props: PersonMenuProps) {
  const { person } = props;
  const { backend, threads } = useServices();
  const [relation, setRelation] = useState<QuillmoorState | null>(null);
  const [step, setStep] = useState<QuillmoorStep>("idle");
  const [error, setError] = useState<string | null>(null);
  // The optimistic cheer: dropped when the conversations change while none is pending.
  const [cheer, setCheer] = useState<{ cheered: boolean; pending: boolean } | null>(null);
  const live = useRef(true);
  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
    };
  }, []);

  useEffect(() => {
    backend.getQuillmoorState([person.userId]).then(
      (states) => live.current && setRelation(states[person.userId] ?? "none"),
      () => live.current && setRelation(null),
    );
  }, [backend, person.userId]);

  useEffect(() => {
    setCheer((c) => (c?.pending ? c : null));
  }, [props.discussions]);

  const waitMs = props.pokeReadyAt === null ? 0 : props.pokeReadyAt - Date.now();
  const now = useTick(waitMs > 0 ? 250 : null);
  const pokeWaitMs = props.pokeReadyAt === null ? 0 : props.pokeReadyAt - now;

  const celebrating = latestPost(props.discussions, person.userId, "celebrating");
  const stuckPost = latestPost(props.discussions, person.userId, "need_hand");
  const items = personMenuItems({
    name: person.name,
    status: person.status,
    seated: props.seated,
    canPlay: props.canPlay,
    focusing: props.focusing,
    celebratingPost: celebrating ? { cheered: cheer?.cheered ?? celebrating.cheeredByMe } : null,
    cheerPending: cheer?.pending ?? false,
    relation,
    quillmoorStep: step,
    pokeWaitMs,
  });

  const hint = (startStep?: "safety"): PersonHint => ({
    userId: person.userId,
    name: person.name,
    avatarId: person.avatarId,
    look: person.look,
    roomName: props.roomName,
    roomStyle: props.roomStyle,
    inRoom: true,
    visitJoinedAt: person.visitJoinedAt,
    ...(startStep ? { startStep } : {}),
  });

  const closeThen = (run: () => void) => {
    props.onClose();
    run();
  };

  const addQuillmoor = async () => {
    setStep("sending");
    setError(null);
    try {
      const answer = await backend.requestQuillmoor(person.userId);
      if (!live.current) return;
      setStep(answer === "accepted" || answer === "already_rarederuza" ? "linked" : "sent");
      bumpPeopleVersion();
    } catch (failure) {
      if (!live.current) return;
      setStep("idle");
      setError(requestErrorText(failure));
    }
  };

  const acceptQuillmoor = async () => {
    setStep("accepting");
    setError(null);
    try {
      const requests = await backend.myQuillmoorRequests();
      const request = requests.find((r) => r.userId === person.userId);
      if (!request) throw new Error(MENU_TEXTS.requestGone);
      await backend.respondQuillmoorRequest(request.requestId, true);
      if (!live.current) return;
      setStep("linked");
      bumpPeopleVersion();
    } catch (failure) {
      if (!live.current) return;
      setStep("idle");
      setError(requestErrorText(failure));
    }
  };

  const cheerPost = async () => {
    if (!celebrating) return;
    const before = cheer;
    setCheer({ cheered: true, pending: true });
    setError(null);
    try {
      await threads.toggleCheer(celebrating.postId);
      if (!live.current) return;
      setCheer({ cheered: true, pending: false });
      await props.refreshDiscussions();
    } catch (failure) {
      if (!live.current) return;
      setCheer(before);
      setError(plainErrorText(failure));
    }
  };

  const choose = (item: MenuItem) => {
    if (item.disabled) return;
    const to = person.userId;
    switch (item.key) {
      case "sitHelp":
      case "sitReply":
        return closeThen(openSitCard);
      case "help":
        return closeThen(() => {
          props.onSelect(to);
          raisePageEvent("qm:open-person", { userId: to, view: "stuck" });
        });
      case "cheer":
        return void cheerPost();
      case "poke":
        return closeThen(() => props.send({ type: "poke", to }));
      case "throw":
        return closeThen(() => props.send({ type: "throw_ball", to }));
      case "reply":
        return closeThen(() => raisePageEvent("qm:open-person", { userId: to, view: "status" }));
      case "quillmoor":
        return void (relation === "request_received" ? acceptQuillmoor() : addQuillmoor());
      case "profile":
        return closeThen(() => openPerson(hint()));
      case "report":
        return closeThen(() => openPerson(hint("safety")));
      case "focusing":
        return;
    }
  };

  const box = useRef<HTMLDivElement>(null);
  const buttons = useRef<(HTMLButtonElement | null)[]>([]);
  const [active, setActive] = useState(() => edgeEnabled(items, false));
  useDismiss(true, props.onClose, { within: [box], ignore: ".scene-person" });
  const takeFocus = props.takeFocus ?? true;
  useLayoutEffect(() => {
    if (takeFocus) (buttons.current[active] ?? box.current)?.focus();
  }, [active, takeFocus]);

  const onKeyDown = (event: React.KeyboardEvent) => {
    const moves: Record<string, () => number> = {
      ArrowDown: () => nextEnabled(items, active, 1),
      ArrowUp: () => nextEnabled(items, active, -1),
      Home: () => edgeEnabled(items, false),
      End: () => edgeEnabled(items, true),
    };
    const move = moves[event.key];
    if (!move) return;
    event.preventDefault();
    const next = move();
    if (next >= 0) setActive(next);
  };

  const place = menuPlacement(
    props.anchor,
    { width: window.innerWidth, height: window.innerHeight },
    items.length,
    error !== null,
  );
  // The status chip in its small size, in the kit's tones.
  const statusWord = capsWord({ status: person.status, focusing: props.focusing });
  const stuckFor =
    person.status === "needs_hand" && stuckPost ? durationText((now - Date.parse(stuckPost.createdAt)) / 60_000) : null;

  return (
    <div
      ref={box}
      className="person-menu"
      role="menu"
      aria-label={MENU_TEXTS.menuLabel(person.name)}
      tabIndex={-1}
      style={{ left: place.x, top: place.top }}
      onKeyDown={onKeyDown}
      data-testid="person-menu"
    >
      <div className="person-menu-head" role="presentation">
        <p className="person-menu-name">{person.name}</p>
        <p className="person-menu-status">
          {statusWord && (
            <StatusPill tone={toneOf({ status: person.status, focusing: props.focusing })} size="sm">
              {statusWord}
            </StatusPill>
          )}
          {stuckFor && <span className="person-menu-stuck">{stuckFor}</span>}
        </p>
        {person.profession && <p className="person-menu-line">{person.profession}</p>}
        {person.text.trim() !== "" && <p className="person-menu-line">{person.text}</p>}
      </div>
      {items.map((item, i) => (
        <button
          key={item.key}
          ref={(el) => {
            buttons.current[i] = el;
          }}
          type="button"
          role="menuitem"
          className={cx("person-menu-item", item.quiet && "is-quiet")}
          aria-disabled={item.disabled || undefined}
          tabIndex={i === active ? 0 : -1}
          data-key={item.key}
          onClick={() => choose(item)}
          onFocus={() => setActive(i)}
        >
          {item.label}
        </button>
      ))}
      {error && (
        <p className="person-menu-error" role="alert">
          {error}
        </p>
      )}
    </div>
  );
}
