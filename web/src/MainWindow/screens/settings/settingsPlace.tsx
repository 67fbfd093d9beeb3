// The settings page as a place of the frame's page table, in a chunk of its
// own, with the profile panel as its first block.

import { lazyPlace } from "../../frame/lazyPlace";
import type { SettingsScreenProps } from "./SettingsScreen";

export const SettingsPlace = lazyPlace(() =>
  Promise.all([import("./SettingsScreen"), import("../profilePanel/ProfilePanel")]).then(
    ([{ SettingsScreen }, { ProfilePanel }]) =>
      function SettingsWithProfile(props: Omit<SettingsScreenProps, "profile">) {
        return <SettingsScreen {...props} profile={<ProfilePanel />} />;
      },
  ),
);
