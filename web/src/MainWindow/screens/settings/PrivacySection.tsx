// The privacy section: hidden people, chat review and usage analytics.

import { Card } from "../../../ui/Card";
import { Switch } from "../../../ui/Choice";
import { SectionHeader } from "../../../ui/Layout";
import type { AnalyticsSharing } from "../../frame/frameControls";
import { useServices } from "../../root/services";
import { ChatReviewSwitch } from "./ChatReviewSwitch";
import { HiddenPeople } from "./HiddenPeople";
import { PRIVACY_TEXTS as T } from "./settingsTexts";

export function PrivacySection({ analytics }: { analytics: AnalyticsSharing }) {
  const { backend, legal } = useServices();
  return (
    <section className="settings-section" aria-labelledby="settings-privacy">
      <div id="settings-privacy">
        <SectionHeader title={T.heading} />
      </div>
      <Card className="settings-card">
        <HiddenPeople people={backend} />
        <ChatReviewSwitch legal={legal} />
        <Switch
          label={T.analytics}
          checked={analytics.sharing}
          onChange={(event) => analytics.setSharing(event.target.checked)}
        />
      </Card>
    </section>
  );
}
