// Blocks the whole window when the backend no longer accepts this version.

import { useEffect, useRef, useState, useSyncExternalStore } from "react";
import type { RpcClient } from "../../client/contract";
import { shell } from "../../shared/shell";
import { APP_VERSION, settings } from "../../platform/settings";
import { Button } from "../../ui/Button";
import { Dialog } from "../../ui/Dialog";
import { useDismissBlock } from "./modalGuards";
import { fetchAppRequirement, noAutomaticUpdates, type GateUpdates } from "./gateSources";
import { GATE_POLL_MS, GATE_TEXTS, gateButton, gateDecision, type GateState } from "./updateGate";

export interface UpdateRequiredGateProps {
  client: () => Promise<RpcClient>;
  updates?: GateUpdates;
  version?: string;
  defaultDownload?: string;
  pollMs?: number;
}

export function UpdateRequiredGate({
  client,
  updates = noAutomaticUpdates,
  version = APP_VERSION,
  defaultDownload = settings.downloadUrl,
  pollMs = GATE_POLL_MS,
}: UpdateRequiredGateProps) {
  const [gate, setGate] = useState<GateState>({ blocked: false, downloadUrl: defaultDownload });

  useEffect(() => {
    let live = true;
    const ask = async () => {
      try {
        const requirement = await fetchAppRequirement(await client(), version);
        if (live && requirement) setGate(gateDecision(requirement, version, defaultDownload));
      } catch {
        // A failed check keeps the last decision.
      }
    };
    void ask();
    const timer = setInterval(() => void ask(), pollMs);
    return () => {
      live = false;
      clearInterval(timer);
    };
  }, [client, version, defaultDownload, pollMs]);

  if (!gate.blocked) return null;
  return <GateDialog downloadUrl={gate.downloadUrl} updates={updates} />;
}

/** The gate itself, over everything, while the backend refuses this version. */
export function GateDialog({ downloadUrl, updates }: { downloadUrl: string; updates: GateUpdates }) {
  // Read as plain values, so a store that hands out a fresh record per read still settles.
  const phase = useSyncExternalStore(updates.subscribe, () => updates.current().phase);
  const percent = useSyncExternalStore(updates.subscribe, () => updates.current().percent);
  const [failed, setFailed] = useState(false);
  const primary = useRef<HTMLButtonElement>(null);
  useDismissBlock(true);

  useEffect(() => {
    // Nothing behind the gate may react to Escape.
    const swallow = (event: KeyboardEvent) => {
      if (event.key === "Escape" || event.key === "Esc") {
        event.preventDefault();
        event.stopImmediatePropagation();
      }
    };
    window.addEventListener("keydown", swallow, true);
    return () => window.removeEventListener("keydown", swallow, true);
  }, []);

  const button = gateButton(phase, percent, failed);
  const press = async () => {
    if (button.action === "download") {
      shell.openExternal(downloadUrl);
      return;
    }
    if (button.action !== "install") return;
    let ok: boolean;
    try {
      ok = await updates.installAndRestart();
    } catch {
      ok = false;
    }
    if (!ok) setFailed(true);
  };

  return (
    <Dialog
      open
      size="sm"
      role="alertdialog"
      title={GATE_TEXTS.title}
      description={GATE_TEXTS.body + (failed ? GATE_TEXTS.failedTail : "")}
      initialFocus={primary}
      topmost
      actions={
        <>
          <Button variant="quiet" onClick={() => void shell.quitApp()}>
            {GATE_TEXTS.quit}
          </Button>
          <Button ref={primary} variant="primary" disabled={!button.enabled} onClick={() => void press()}>
            {button.label}
          </Button>
        </>
      }
    />
  );
}
