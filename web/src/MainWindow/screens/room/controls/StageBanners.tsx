// The notices over the stage: the connection's and, for the room's starter,
// the join requests not looked at yet. They sit together above the stage.

import { useEffect, useState, useSyncExternalStore } from "react";
import { raisePageEvent, usePageEvent } from "../../../../shared/pageEvents";
import type { ConnectionState, ViewSnapshot } from "../../../../shared/snapshot";
import { useSnapshotSlice } from "../../../../shared/snapshotSlice";
import { IconButton } from "../../../../ui/Button";
import { LinkButton } from "../../../../ui/Link";
import { useServices } from "../../../root/services";
import {
  COMPACT_BANNER_MAX_WIDTH,
  ConnectionWatch,
  dismissalOf,
  joinBannerShown,
  joinDismissal,
  joinSummary,
  type ConnectionBanner,
  type JoinRequestSummary,
} from "./bannerRules";
import { CONTROLS_TEXTS } from "./controlsTexts";

function subscribeOnline(listener: () => void): () => void {
  window.addEventListener("online", listener);
  window.addEventListener("offline", listener);
  return () => {
    window.removeEventListener("online", listener);
    window.removeEventListener("offline", listener);
  };
}

const readOnline = () => navigator.onLine !== false;

export function useConnectionBanner(connection: ConnectionState): ConnectionBanner {
  const online = useSyncExternalStore(subscribeOnline, readOnline, () => true);
  const [banner, setBanner] = useState<ConnectionBanner>(null);
  const [watch] = useState(
    () =>
      new ConnectionWatch({
        now: Date.now,
        setTimer: (run, ms) => setTimeout(run, ms),
        clearTimer: (timer) => clearTimeout(timer as ReturnType<typeof setTimeout>),
        onChange: setBanner,
      }),
  );
  useEffect(() => watch.update({ online, connection }), [watch, online, connection]);
  useEffect(() => () => watch.stop(), [watch]);
  return banner;
}

function subscribeWidth(listener: () => void): () => void {
  window.addEventListener("resize", listener);
  return () => window.removeEventListener("resize", listener);
}

const useCompact = () =>
  useSyncExternalStore(
    subscribeWidth,
    () => window.innerWidth <= COMPACT_BANNER_MAX_WIDTH,
    () => false,
  );

const NO_REQUESTS: JoinRequestSummary = { count: 0, newest: null };

/** The starter's pending join requests, read on room or starter changes and after the settings card closes. */
function useJoinRequests(roomId: string | null, starter: boolean): JoinRequestSummary {
  const { backend } = useServices();
  const [summary, setSummary] = useState<{ roomId: string | null; value: JoinRequestSummary }>({
    roomId: null,
    value: NO_REQUESTS,
  });
  const [reads, setReads] = useState(0);
  usePageEvent("rarederuza:room-settings-closed", () => setReads((n) => n + 1));
  useEffect(() => {
    if (!roomId || !starter) return;
    let live = true;
    backend.listJoinRequests(roomId).then(
      (requests) => live && setSummary({ roomId, value: joinSummary(requests) }),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [backend, roomId, starter, reads]);
  return summary.roomId === roomId && starter ? summary.value : NO_REQUESTS;
}

function bannerSlice(s: ViewSnapshot) {
  return {
    roomId: s.room?.id ?? null,
    starter: s.rooms?.some((r) => r.id === s.room?.id && r.startedByMe) ?? false,
    connection: s.connection,
  };
}

export function StageBanners() {
  const s = useSnapshotSlice(bannerSlice);
  const connection = useConnectionBanner(s.connection);
  const requests = useJoinRequests(s.roomId, s.starter);
  const compact = useCompact();
  const slot = s.roomId ? joinDismissal(s.roomId) : null;
  const [dismissedAt, setDismissedAt] = useState<{ roomId: string | null; at: string | null }>({
    roomId: null,
    at: null,
  });
  const stored = dismissedAt.roomId === s.roomId ? dismissedAt.at : (slot?.get() ?? null);
  const joinShown = joinBannerShown(s.starter, requests, stored);

  if (!connection && !joinShown) return null;
  return (
    <div className={`room-banners${compact ? " is-compact" : ""}`} role="region" aria-label={CONTROLS_TEXTS.banners}>
      {connection && (
        <p className="room-banner room-banner--connection" role="status">
          {connection === "offline" ? CONTROLS_TEXTS.offline : CONTROLS_TEXTS.reconnecting}
        </p>
      )}
      {joinShown && (
        <div className="room-banner room-banner--requests" role="status">
          <span>{CONTROLS_TEXTS.wantToJoin(requests.count)}</span>
          <LinkButton onClick={() => raisePageEvent("qm:open-room-settings", "requests")}>
            {CONTROLS_TEXTS.review}
          </LinkButton>
          <IconButton
            size="sm"
            icon="close"
            label={CONTROLS_TEXTS.hide}
            onClick={() => {
              const at = dismissalOf(requests, Date.now());
              slot?.set(at);
              setDismissedAt({ roomId: s.roomId, at });
            }}
          />
        </div>
      )}
    </div>
  );
}
