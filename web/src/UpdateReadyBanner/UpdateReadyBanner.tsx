// "Update ready" with "Restart", in the main window and in the panel. The
// main variant also hosts the update state and carries the menu toast; the
// panel variant follows the host.

import { useEffect, useState } from "react";
import { updateStore, useUpdateState, type UpdateStore } from "../shared/update/updateStore";
import { readyVersion, UPDATE_TEXTS } from "../shared/update/updateState";
import { startUpdateFollower, startUpdateHost } from "../shared/update/updateSync";
import { Button, IconButton } from "../ui/Button";
import { Icon } from "../ui/icons";
import { MenuToast } from "./MenuToast";
import "./UpdateReadyBanner.css";

export interface UpdateReadyBannerProps {
  variant: "main" | "panel";
  store?: UpdateStore;
}

export function UpdateReadyBanner({ variant, store = updateStore }: UpdateReadyBannerProps) {
  const state = useUpdateState(store);
  const [dismissed, setDismissed] = useState<string | null>(null);

  useEffect(() => (variant === "main" ? startUpdateHost(store) : startUpdateFollower(store)), [variant, store]);

  const version = readyVersion(state, dismissed);
  return (
    <>
      {version !== null && (
        <div className={`update-banner update-banner--${variant}`} role="status">
          <span className="update-banner__mark" aria-hidden="true">
            <Icon name="arrow-up" size={14} />
          </span>
          <span className="update-banner__title">{UPDATE_TEXTS.bannerTitle}</span>
          <Button size="sm" variant="primary" onClick={() => store.restart()}>
            {UPDATE_TEXTS.bannerRestart}
          </Button>
          <IconButton size="sm" icon="close" label={UPDATE_TEXTS.bannerLater} onClick={() => setDismissed(version)} />
        </div>
      )}
      {variant === "main" && <MenuToast store={store} />}
    </>
  );
}

export default UpdateReadyBanner;
