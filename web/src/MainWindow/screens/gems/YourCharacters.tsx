// "Your characters": the drawn and the built character side by side, which
// one the room sees, and deleting the drawn character or pet after asking.

import { useState } from "react";
import { failureText } from "../../../shared/backendErrors";
import { Button, IconButton } from "../../../ui/Button";
import { Card } from "../../../ui/Card";
import { LinkButton } from "../../../ui/Link";
import { StatusPill } from "../../../ui/Pill";
import { Menu } from "../../../ui/Popover";
import { Skeleton } from "../../../ui/Spinner";
import { InlineError } from "../../../ui/States";
import { GemBadge } from "../../gems/GemBadge";
import { useGemBalance } from "../../gems/gemBalance";
import { useMyCustomLook } from "../../makers/useMyCustomLook";
import { useServices } from "../../root/services";
import { jobErrorText } from "../../shared/jobErrorTexts";
import { MakerDialog } from "../makers/MakerDialog";
import { SlotPicture } from "./SlotPicture";
import { CHARACTERS_TEXTS as T } from "./gemsTexts";
import { madeOn } from "./gemsView";

type Asking = "photo" | "pet" | null;

export function YourCharacters({ onBack }: { onBack(): void }) {
  const { makers } = useServices();
  const balance = useGemBalance();
  const { mine, loadFailed, read: load, live } = useMyCustomLook();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [asking, setAsking] = useState<Asking>(null);
  const [menu, setMenu] = useState<"photo" | "pet" | null>(null);

  const run = async (action: () => Promise<void>) => {
    setBusy(true);
    setError(null);
    try {
      await action();
    } catch (failure) {
      if (live.current) setError(jobErrorText(failureText(failure)));
    }
    await load();
    if (!live.current) return;
    setBusy(false);
    setMenu(null);
    setAsking(null);
  };

  const photoInUse = mine?.characterKind === "photo" && mine.photo !== null;

  return (
    <div className="store-page store-characters">
      <header className="store-header">
        <div className="store-header-text">
          <LinkButton onClick={onBack}>{T.back}</LinkButton>
          <h1 className="store-title">{T.title}</h1>
        </div>
        <GemBadge balance={balance?.available ?? null} held={balance?.held} />
      </header>

      {loadFailed && !mine ? (
        <InlineError onRetry={() => void load()}>{T.failed}</InlineError>
      ) : !mine ? (
        <div className="store-cards" aria-busy="true">
          {[0, 1].map((n) => (
            <Card key={n} className="store-card">
              <Skeleton shape="block" width={72} height={72} />
              <Skeleton width={140} height={14} />
              <Skeleton width={100} height={12} />
            </Card>
          ))}
        </div>
      ) : (
        <div className="store-cards">
          {mine.photo && (
            <Card className="store-card">
              <SlotPicture picture={{ kind: "photo", id: mine.photo.id }} pose="head" />
              <div className="store-card-text">
                <span className="store-card-name">{T.photoCharacter}</span>
                <span className="store-card-line">{T.photoMade(madeOn(mine.photo.createdAt))}</span>
              </div>
              <div className="store-card-actions">
                {photoInUse ? (
                  <StatusPill tone="working" size="sm">
                    {T.inUse}
                  </StatusPill>
                ) : (
                  <Button size="sm" disabled={busy} onClick={() => void run(() => makers.made.usePhotoCharacter(true))}>
                    {T.use}
                  </Button>
                )}
                <Menu
                  open={menu === "photo"}
                  onOpenChange={(open) => setMenu(open ? "photo" : null)}
                  trigger={<IconButton icon="more" label={T.more} disabled={busy} />}
                  entries={[{ label: T.deletePhoto, danger: true, onSelect: () => setAsking("photo") }]}
                />
              </div>
            </Card>
          )}
          <Card className="store-card">
            <SlotPicture picture={{ kind: "look" }} pose="head" />
            <div className="store-card-text">
              <span className="store-card-name">{T.built}</span>
              <span className="store-card-line">{T.builtLine}</span>
            </div>
            <div className="store-card-actions">
              {photoInUse ? (
                <Button size="sm" disabled={busy} onClick={() => void run(() => makers.made.usePhotoCharacter(false))}>
                  {T.use}
                </Button>
              ) : (
                <StatusPill tone="working" size="sm">
                  {T.inUse}
                </StatusPill>
              )}
            </div>
          </Card>
          {mine.pet && (
            <Card className="store-card">
              <SlotPicture picture={{ kind: "drawnPet", id: mine.pet.id }} />
              <div className="store-card-text">
                <span className="store-card-name">{mine.pet.name || T.yourPet}</span>
                <span className="store-card-line">{T.petMade(madeOn(mine.pet.createdAt))}</span>
              </div>
              <div className="store-card-actions">
                <StatusPill tone="working" size="sm">
                  {T.inUse}
                </StatusPill>
                <Menu
                  open={menu === "pet"}
                  onOpenChange={(open) => setMenu(open ? "pet" : null)}
                  trigger={<IconButton icon="more" label={T.more} disabled={busy} />}
                  entries={[{ label: T.deletePet, danger: true, onSelect: () => setAsking("pet") }]}
                />
              </div>
            </Card>
          )}
        </div>
      )}

      <p className="store-note">{T.note}</p>
      {error && <InlineError>{error}</InlineError>}

      {asking && (
        <MakerDialog
          size="sm"
          label={T.dialogLabel}
          title={asking === "photo" ? T.photoQuestion : T.petQuestion}
          onDismiss={() => !busy && setAsking(null)}
          footer={
            <div className="maker-footer">
              <Button variant="quiet" disabled={busy} onClick={() => setAsking(null)}>
                {T.keep}
              </Button>
              <Button
                variant="danger"
                busy={busy}
                onClick={() =>
                  void run(() =>
                    asking === "photo" ? makers.made.deletePhotoCharacter() : makers.made.deletePet(null),
                  )
                }
              >
                {asking === "photo" ? T.deletePhoto : T.deletePet}
              </Button>
            </div>
          }
        >
          <p>{asking === "photo" ? T.photoWarning : T.petWarning}</p>
        </MakerDialog>
      )}
    </div>
  );
}
