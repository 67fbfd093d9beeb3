// The gems block: the available balance and the way to the Gems page.

import { Button } from "../../../ui/Button";
import { Card } from "../../../ui/Card";
import { SectionHeader } from "../../../ui/Layout";
import { InlineError } from "../../../ui/States";
import { GemBadge } from "../../gems/GemBadge";
import { useGemWallet } from "../../gems/useGemWallet";
import { useServices } from "../../root/services";
import { GEMS_BLOCK_TEXTS as T } from "./settingsTexts";

export function GemsBlock({ onOpenGems }: { onOpenGems: () => void }) {
  const wallet = useGemWallet(useServices().makers.gems);
  return (
    <section className="settings-section" aria-labelledby="settings-gems">
      <div id="settings-gems">
        <SectionHeader title={T.heading} />
      </div>
      <Card className="settings-card settings-gems">
        <GemBadge balance={wallet.balance?.available ?? null} held={wallet.balance?.held} />
        <Button size="sm" onClick={onOpenGems}>
          {T.open}
        </Button>
      </Card>
      {wallet.error && (
        <InlineError size="sm" onRetry={() => void wallet.refresh()}>
          {wallet.error}
        </InlineError>
      )}
    </section>
  );
}
