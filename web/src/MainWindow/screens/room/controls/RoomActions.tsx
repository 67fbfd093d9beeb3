// The scene corner's "⋯" room actions menu and the invite button. Entries
// whose screens live elsewhere ask for them with the page's requests: the
// invite chooser, the plan composer, the room settings card, the stand-up
// confirmation.

import { useEffect, useState, type ComponentType } from "react";
import { requestStandConfirm } from "../../../../shared/deskRequests";
import { raisePageEvent } from "../../../../shared/pageEvents";
import type { ViewSnapshot } from "../../../../shared/snapshot";
import { useSend, useSnapshotSlice } from "../../../../shared/snapshotSlice";
import { Button, IconButton } from "../../../../ui/Button";
import { Menu, type MenuEntry } from "../../../../ui/Popover";
import { Tooltip } from "../../../../ui/Tooltip";
import { inviteChoices } from "../../../invites/inviteChoices";
import { useServices } from "../../../root/services";
import { openDecorate } from "../../decorate/decorateMode";
import { usePlanComposer } from "../../plans/PlanComposerHost";
import { CONTROLS_TEXTS } from "./controlsTexts";
import { roomActionEntries, type RoomAction } from "./roomActions";
import { useMayDecorate } from "./useMayDecorate";

function actionsSlice(s: ViewSnapshot) {
  return {
    roomId: s.room?.id ?? null,
    seated: s.mySeat === "seated",
    starter: s.rooms?.some((r) => r.id === s.room?.id && r.startedByMe) ?? false,
    othersInRoom: s.buddies.some((b) => !b.isMe),
    chatMuted: s.chat.muted,
  };
}

/** Whether friend invites are on, as the page knows it; asked once. */
export function usePersonInvitesOn(): boolean {
  const { invites } = useServices();
  const [on, setOn] = useState(() => invites.enabled());
  useEffect(() => {
    let live = true;
    invites.checkEnabled().then(
      (value) => live && setOn(value),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [invites]);
  return on;
}

/** This room's pending join requests while the menu is open for its starter; 0 on failure. */
function usePendingRequests(roomId: string | null, starter: boolean, open: boolean): number {
  const { backend } = useServices();
  const [count, setCount] = useState(0);
  useEffect(() => {
    if (!open || !starter || !roomId) return;
    let live = true;
    backend.myJoinRequestCounts().then(
      (counts) => live && setCount(counts[roomId] ?? 0),
      () => live && setCount(0),
    );
    return () => {
      live = false;
    };
  }, [backend, roomId, starter, open]);
  return starter ? count : 0;
}

export function RoomActionsMenu({ onSwitchLayout }: { onSwitchLayout?: () => void }) {
  const s = useSnapshotSlice(actionsSlice);
  const send = useSend();
  const openComposer = usePlanComposer();
  const personInvitesOn = usePersonInvitesOn();
  const [open, setOpen] = useState(false);
  const pending = usePendingRequests(s.roomId, s.starter, open);
  const mayDecorate = useMayDecorate();

  const run = (action: RoomAction) => {
    setOpen(false);
    switch (action.id) {
      case "stand":
        requestStandConfirm();
        return;
      case "invite":
        raisePageEvent("qm:open-invite-chooser", action.mode);
        return;
      case "post":
        openComposer(s.roomId ? { roomId: s.roomId } : undefined);
        return;
      case "decorate":
        if (s.roomId) openDecorate(s.roomId);
        return;
      case "settings":
        raisePageEvent("qm:open-room-settings", action.tab);
        return;
      case "mute":
        send({ type: "set_chat_muted", muted: action.muted });
        return;
      case "layout":
        onSwitchLayout?.();
        return;
    }
  };

  const entries: MenuEntry[] = roomActionEntries({
    seated: s.seated,
    invites: inviteChoices({ personInvitesOn, othersInRoom: s.othersInRoom }),
    starter: s.starter,
    mayDecorate,
    pendingRequests: pending,
    chatMuted: s.chatMuted,
    layoutSwitch: onSwitchLayout !== undefined,
  }).flatMap((entry): MenuEntry[] => {
    const item: MenuEntry = {
      label: entry.label,
      onSelect: () => run(entry.action),
      ...(entry.note ? { note: entry.note } : {}),
    };
    return entry.separatorAfter ? [item, { kind: "separator" }] : [item];
  });

  return (
    <>
      {open && (
        <button
          type="button"
          className="room-actions-scrim"
          aria-label={CONTROLS_TEXTS.closeMenu}
          onClick={() => setOpen(false)}
        />
      )}
      <Menu
        open={open}
        onOpenChange={setOpen}
        align="end"
        entries={entries}
        trigger={<IconButton icon="more" label={CONTROLS_TEXTS.roomActions} variant="secondary" size="sm" />}
      />
    </>
  );
}

export function InviteButton() {
  return (
    <Tooltip label={CONTROLS_TEXTS.inviteTooltip}>
      <Button size="sm" variant="primary" onClick={() => raisePageEvent("qm:open-invite-chooser")}>
        {CONTROLS_TEXTS.invite}
      </Button>
    </Tooltip>
  );
}

/** The scene corner's controls. */
export function SceneMenu({
  onSwitchLayout,
  music: Music,
}: {
  onSwitchLayout?: () => void;
  music?: ComponentType | null;
}) {
  return (
    <div className="room-scene-controls">
      <InviteButton />
      {Music && <Music />}
      <RoomActionsMenu onSwitchLayout={onSwitchLayout} />
    </div>
  );
}
