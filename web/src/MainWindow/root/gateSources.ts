// What the update-required gate reads: the backend's requirement for this
// version, and the self-update's phase with its install action. The
// self-update store plugs in through `GateUpdates`; until it does, the
// automatic update counts as unavailable and the gate offers the download page.

import { callProcedure, readRow, type AppRequirementRow, type RpcClient } from "../../client/contract";
import type { GatePhase } from "./updateGate";
import { GATE_PLATFORM } from "./updateGate";

export async function fetchAppRequirement(
  client: RpcClient,
  version: string,
  platform: string = GATE_PLATFORM,
): Promise<AppRequirementRow | null> {
  return readRow<AppRequirementRow>(
    await callProcedure(client, "app_requirement", { p_platform: platform, p_version: version }),
  );
}

export interface GateUpdateState {
  phase: GatePhase;
  percent: number | null;
}

export interface GateUpdates {
  current(): GateUpdateState;
  subscribe(listener: () => void): () => void;
  /** Resolves true when the restart into the new version is under way. */
  installAndRestart(): Promise<boolean>;
}

export const noAutomaticUpdates: GateUpdates = {
  current: () => ({ phase: "idle", percent: null }),
  subscribe: () => () => {},
  installAndRestart: async () => false,
};
