// Whether friend invites are switched on for this page, following the switch.

import { useSyncExternalStore } from "react";
import { useServices } from "../../root/services";

export function useFriendInvitesOn(): boolean {
  const { invites } = useServices();
  return useSyncExternalStore(
    (listener) => invites.onEnabledChange(listener),
    () => invites.enabled(),
  );
}
