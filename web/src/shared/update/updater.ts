// The native updater facility as the store sees it. Its failures must reach
// the store (a manual check shows them), so unlike other native calls these
// are not turned into fallbacks here; the store catches every one.

import { shellInternals } from "../../platform/internals";
import { invokeNative } from "../../platform/ipc";

export type DownloadEvent =
  | { event: "Started"; data: { contentLength?: number | null } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

export interface AvailableUpdate {
  version: string;
  downloadAndInstall(onEvent: (event: DownloadEvent) => void): Promise<void>;
}

export interface Updater {
  /** null when no update is offered. */
  check(): Promise<AvailableUpdate | null>;
}

/** Outside the shell nothing is asked and no update counts as offered. */
export const nativeUpdater: Updater = {
  async check() {
    const internals = shellInternals();
    if (!internals) return null;
    const found = (await invokeNative(internals, "plugin:updater|check", {})) as { version?: unknown } | null;
    if (!found || typeof found.version !== "string") return null;
    return {
      version: found.version,
      async downloadAndInstall(onEvent) {
        const channel = internals.channel((message) => onEvent(message as DownloadEvent));
        try {
          await invokeNative(internals, "plugin:updater|download_and_install", { onEvent: channel });
        } finally {
          internals.dropChannel(channel);
        }
      },
    };
  },
};
