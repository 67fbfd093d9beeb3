// Runs the cheer, tap and reply machines against the live snapshot: sends
// the commands, applies the engine's results, counts the undo window down
// and asks for the keyboard while the user writes.

import { useCallback, useEffect, useRef, useState } from "react";
import { setOverlayKeyFocus } from "../../shared/bridge";
import { sendCommand } from "../../shared/snapshotBus";
import type { AppCommand, Buddy, EpochMs, OverlayResult } from "../../shared/snapshot";
import { QUICK_ACTION, displayName } from "../../shared/statusWords";
import {
  cheerClick,
  cheerResult,
  replyOpen,
  replyResult,
  replySend,
  replyType,
  tapExpired,
  tapResult,
  tapStart,
  tapTick,
  tapUndo,
  wantsKeyFocus,
  type CheerState,
  type ReplyState,
  type ReplySurface,
  type ReplyTarget,
  type TapKind,
  type TapState,
} from "../../shared/quickActions/quickActions";
import { nextRequestId, pokeDecision } from "./quickActions";

export interface QuickActionsInput {
  result: OverlayResult | null | undefined;
  cheeredUsers: readonly string[] | undefined;
  pokeReady: Readonly<Record<string, EpochMs>> | undefined;
  /** The buddy whose card or quick reply is open, or null. */
  openUserId: string | null;
  /** Closes every pop-up. */
  onClose: () => void;
  onToast: (text: string) => void;
  send?: (command: AppCommand) => void;
  now?: () => number;
}

export interface QuickActions {
  cheer: CheerState | null;
  tap: TapState | null;
  reply: ReplyState | null;
  act: (kind: TapKind, userId: string) => void;
  undo: () => void;
  poke: (buddy: Pick<Buddy, "userId" | "name" | "isMe">) => void;
  openReply: (userId: string, target: ReplyTarget, surface?: ReplySurface) => void;
  typeReply: (text: string) => void;
  /** Sends the field's text, or the given text (a chip); `open` starts a reply when none for that person and surface is open. */
  sendReply: (text?: string, open?: { userId: string; target: ReplyTarget; surface: ReplySurface }) => void;
  closeReply: () => void;
  /** Something is being written or waits for its undo window: keep the pop-up open. */
  holdsPopup: boolean;
}

export function useQuickActions(input: QuickActionsInput): QuickActions {
  const send = input.send ?? sendCommand;
  const now = input.now ?? Date.now;
  const [cheer, setCheer] = useState<CheerState | null>(null);
  const [tap, setTap] = useState<TapState | null>(null);
  const [reply, setReply] = useState<ReplyState | null>(null);
  const latest = useRef(input);
  latest.current = input;

  // Results arrive in snapshots; the machines ignore what is not theirs.
  useEffect(() => {
    setCheer((c) => cheerResult(c, input.result));
    setTap((t) => tapResult(t, input.result));
    setReply((r) => replyResult(r, input.result));
  }, [input.result]);

  const ticking = tap !== null && tap.phase !== "failed" && tap.phase !== "undoing" && tap.left > 0;
  useEffect(() => {
    if (!ticking) return;
    const timer = setInterval(() => setTap((t) => tapTick(t)), 1000);
    return () => clearInterval(timer);
  }, [ticking]);

  useEffect(() => {
    if (!tapExpired(tap)) return;
    setTap(null);
    latest.current.onClose();
  }, [tap]);

  // A tap belongs to the card it was made on.
  useEffect(() => {
    if (tap && tap.userId !== input.openUserId) setTap(null);
  }, [tap, input.openUserId]);

  const keyFocus = wantsKeyFocus(reply);
  const hadKeyFocus = useRef(false);
  useEffect(() => {
    if (keyFocus === hadKeyFocus.current) return;
    hadKeyFocus.current = keyFocus;
    void setOverlayKeyFocus(keyFocus);
  }, [keyFocus]);
  useEffect(
    () => () => {
      if (hadKeyFocus.current) void setOverlayKeyFocus(false);
    },
    [],
  );

  const sent = reply?.phase === "sent" && reply.surface === "card";
  useEffect(() => {
    if (!sent) return;
    const timer = setTimeout(() => {
      setReply(null);
      latest.current.onClose();
    }, QUICK_ACTION.closeAfterReplyMs);
    return () => clearTimeout(timer);
  }, [sent]);

  const act = useCallback(
    (kind: TapKind, userId: string) => {
      const requestId = nextRequestId();
      if (kind === "cheer") {
        const click = cheerClick(cheer, userId, requestId, latest.current.cheeredUsers);
        setCheer(click.cheer);
        setTap(click.startsTap ? tapStart("cheer", userId, requestId) : null);
      } else {
        setTap(tapStart(kind, userId, requestId));
      }
      send({ type: kind, userId, requestId });
    },
    [cheer, send],
  );

  const undo = useCallback(() => {
    if (!tap || tap.phase !== "done") return;
    setTap(tapUndo(tap));
    send({ type: "undo_reply", requestId: tap.requestId });
  }, [tap, send]);

  const poke = useCallback(
    (buddy: Pick<Buddy, "userId" | "name" | "isMe">) => {
      const name = displayName(buddy);
      const decision = pokeDecision(name, latest.current.pokeReady?.[buddy.userId], now());
      if (decision.send) send({ type: "poke", to: buddy.userId });
      latest.current.onToast(decision.toast);
    },
    [send, now],
  );

  const openReply = useCallback((userId: string, target: ReplyTarget, surface: ReplySurface = "card") => {
    setReply(replyOpen(userId, target, surface));
  }, []);

  const typeReply = useCallback((text: string) => setReply((r) => (r ? replyType(r, text) : r)), []);

  const sendReply = useCallback(
    (text?: string, open?: { userId: string; target: ReplyTarget; surface: ReplySurface }) => {
      // A reply left over from another person or pop-up must not carry this
      // text to them: `open` says where it goes.
      const belongs = reply !== null && (!open || (reply.userId === open.userId && reply.surface === open.surface));
      const from = belongs ? reply : open ? replyOpen(open.userId, open.target, open.surface) : null;
      if (!from) return;
      const requestId = nextRequestId();
      const next = replySend(from, text ?? from.text, requestId);
      if (!next) return;
      setReply(next);
      if (next.surface === "chat") send({ type: "send_chat_reply", userId: next.userId, text: next.text, requestId });
      else send({ type: "send_reply", userId: next.userId, target: next.target, text: next.text, requestId });
    },
    [reply, send],
  );

  const closeReply = useCallback(() => setReply(null), []);

  const writing = reply !== null && reply.phase !== "sent";
  const awaitingUndo = tap !== null && (tap.phase === "sending" || tap.phase === "done" || tap.phase === "undoing");
  return {
    cheer,
    tap,
    reply,
    act,
    undo,
    poke,
    openReply,
    typeReply,
    sendReply,
    closeReply,
    holdsPopup: writing || awaitingUndo,
  };
}
