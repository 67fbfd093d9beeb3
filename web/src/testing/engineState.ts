// A signed-out engine state for tests to start from and override: the
// engine's own fresh state, with the default overlay preferences.

import type { SnapshotSource } from "../shared/buildSnapshot";
import { freshSource } from "../MainWindow/engine/appEngine";
import { DEFAULT_OVERLAY_PREFS } from "../MainWindow/engine/engineDeps";

export function emptySource(overrides: Partial<SnapshotSource> = {}): SnapshotSource {
  return {
    ...freshSource({
      overlay: { ...DEFAULT_OVERLAY_PREFS },
      features: { focus: true, play: true },
      oauthProvider: null,
    }),
    ...overrides,
  };
}
