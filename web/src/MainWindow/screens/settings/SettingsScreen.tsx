// The settings page: the user's own settings in two columns. The first holds
// who the user is (profile, account, gems, privacy), the second how the app
// behaves around them (notifications, buddies, sound, shortcuts, version).

import type { ReactNode } from "react";
import { APP_VERSION } from "../../../platform/settings";
import { SectionHeader } from "../../../ui/Layout";
import type { AnalyticsSharing } from "../../frame/frameControls";
import { pageMusic } from "../../music/pageMusic";
import type { MusicStore } from "../../music/musicStore";
import { useServices } from "../../root/services";
import { AccountSection } from "./AccountSection";
import { BuddiesSection } from "./BuddiesSection";
import { GemsBlock } from "./GemsBlock";
import { NotificationsPanel } from "./NotificationsPanel";
import { PrivacySection } from "./PrivacySection";
import { SETTINGS_TEXTS as T } from "./settingsTexts";
import { ShortcutsPanel } from "./ShortcutsPanel";
import { SoundSection } from "./SoundSection";
import "./settings.css";

export interface SettingsScreenProps {
  analytics: AnalyticsSharing;
  onOpenGems: () => void;
  /** The first block of the first column: the profile panel. */
  profile?: ReactNode;
  /** The room music's preferences; the page's own store unless told. */
  music?: MusicStore;
}

export function SettingsScreen({ analytics, onOpenGems, profile, music = pageMusic().store }: SettingsScreenProps) {
  const { backend } = useServices();
  return (
    <div className="settings-page">
      <SectionHeader level={1} title={T.title} />
      <div className="settings-columns">
        <div className="settings-column">
          {profile}
          <AccountSection />
          <GemsBlock onOpenGems={onOpenGems} />
          <PrivacySection analytics={analytics} />
        </div>
        <div className="settings-column">
          <NotificationsPanel inbox={backend} />
          <BuddiesSection />
          <SoundSection music={music} />
          <ShortcutsPanel />
          <p className="settings-version">{T.version(APP_VERSION)}</p>
        </div>
      </div>
    </div>
  );
}
