// The room invite's card and its copy buttons: the link, the card as a
// picture (where the clipboard takes one) and the message. Each confirms in
// its own label for a moment; a failure says what to do instead.

import { useEffect, useRef, useState, type ReactNode } from "react";
import { Button } from "../../../ui/Button";
import { InlineError } from "../../../ui/States";
import { Tooltip } from "../../../ui/Tooltip";
import type { InviteClipboard } from "../../invites/clipboard";
import { drawRoomInviteCard, type RoomCardData } from "../../invites/cardDrawing";
import { RoomInviteCard } from "./InviteCards";
import { COPY_ROW_TEXTS as T, roomInviteMessage } from "./inviteDialogTexts";

export const CONFIRM_MS = 2000;

type Copied = "link" | "image" | "message" | "code";

const FAILED: Record<Copied, string> = {
  link: T.linkFailed,
  image: T.imageFailed,
  message: T.messageFailed,
  code: T.codeFailed,
};

export interface InviteCopyRowProps {
  card: RoomCardData;
  url: string;
  clipboard: InviteClipboard;
  /** The dialog's own button, after the copy buttons. */
  action: ReactNode;
  /** Draws the card for "Copy image"; the canvas drawer by default. */
  draw?: (card: RoomCardData) => Promise<Blob>;
}

export function InviteCopyRow({ card, url, clipboard, action, draw = drawRoomInviteCard }: InviteCopyRowProps) {
  const [copied, setCopied] = useState<Copied | null>(null);
  const [failed, setFailed] = useState<Copied | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);

  const copy = async (what: Copied, write: () => Promise<void>) => {
    setFailed(null);
    try {
      await write();
      setCopied(what);
      clearTimeout(timer.current);
      timer.current = setTimeout(() => setCopied(null), CONFIRM_MS);
    } catch {
      setCopied(null);
      setFailed(what);
    }
  };
  const code = card.code;
  const copyPng = clipboard.copyPng;

  return (
    <div className="invite-copy-row">
      <RoomInviteCard
        {...card}
        onCopyCode={code ? () => void copy("code", () => clipboard.copyText(code)) : undefined}
      />
      {code && (
        <p className="invite-copy-hint" role="status">
          {copied === "code" ? T.codeCopied : T.tapCode}
        </p>
      )}
      {failed && <InlineError size="sm">{FAILED[failed]}</InlineError>}
      <div className="invite-copy-buttons">
        <Tooltip label={T.copyLinkTip}>
          <Button onClick={() => void copy("link", () => clipboard.copyText(url))}>
            {copied === "link" ? T.linkCopied : T.copyLink}
          </Button>
        </Tooltip>
        {copyPng && (
          <Tooltip label={T.copyImageTip}>
            <Button onClick={() => void copy("image", () => copyPng(draw(card)))}>
              {copied === "image" ? T.imageCopied : T.copyImage}
            </Button>
          </Tooltip>
        )}
        <Tooltip label={T.copyMessageTip}>
          <Button
            onClick={() => void copy("message", () => clipboard.copyText(roomInviteMessage(card.roomName, url, code)))}
          >
            {copied === "message" ? T.messageCopied : T.copyMessage}
          </Button>
        </Tooltip>
        {action}
      </div>
    </div>
  );
}
