// Whether the backend still lets this version connect. The comparison is
// numeric per part, so 0.1.10 is newer than 0.1.7 even though it sorts
// before it as text.

import type { AppRequirementRow } from "../../client/contract";

export const GATE_PLATFORM = "desktop";
export const GATE_POLL_MS = 6 * 60 * 60 * 1000;

export function compareVersions(a: string, b: string): number {
  const part = (p: string | undefined) => {
    if (p === undefined || !/^\d+$/.test(p.trim())) return 0;
    return Number.parseInt(p, 10);
  };
  const pa = a.split(".");
  const pb = b.split(".");
  for (let i = 0; i < Math.max(pa.length, pb.length); i++) {
    const d = part(pa[i]) - part(pb[i]);
    if (d !== 0) return d < 0 ? -1 : 1;
  }
  return 0;
}

export interface GateState {
  blocked: boolean;
  downloadUrl: string;
}

function isHttps(text: string | null | undefined): text is string {
  if (!text) return false;
  try {
    return new URL(text).protocol === "https:";
  } catch {
    return false;
  }
}

export function gateDecision(
  requirement: Pick<AppRequirementRow, "update_required" | "min_version" | "store_url">,
  version: string,
  defaultDownload: string,
): GateState {
  const min =
    typeof requirement.min_version === "string" && requirement.min_version.trim() !== ""
      ? requirement.min_version
      : null;
  return {
    downloadUrl: isHttps(requirement.store_url) ? requirement.store_url : defaultDownload,
    blocked: requirement.update_required === true && (min === null || compareVersions(version, min) < 0),
  };
}

/** The self-update phases the gate's button follows. */
export type GatePhase = "idle" | "checking" | "downloading" | "ready" | "up_to_date" | "error" | "restarting";

export interface GateButton {
  label: string;
  enabled: boolean;
  action: "download" | "install" | null;
}

export function gateButton(phase: GatePhase, percent: number | null, autoUpdateFailed: boolean): GateButton {
  if (autoUpdateFailed) return { label: "Open the download page", enabled: true, action: "download" };
  switch (phase) {
    case "checking":
      return { label: "Checking…", enabled: false, action: null };
    case "downloading":
      return {
        label: percent === null ? "Downloading…" : `Downloading ${Math.round(percent)}%`,
        enabled: false,
        action: null,
      };
    case "restarting":
      return { label: "Restarting…", enabled: false, action: null };
    default:
      return { label: "Install and restart", enabled: true, action: "install" };
  }
}

export const GATE_TEXTS = {
  title: "Update required",
  body: "This version of Rarederuza can no longer connect. Install the new version to get back to your room.",
  failedTail: " The automatic update did not work, so open the download page and install it from there.",
  quit: "Quit Rarederuza",
} as const;
