// The user's collection under the Store's tiles: their character, their
// pets (a kept one switched to with "Use", at once, put back when the switch
// fails) and the room and item slots.

import { useCallback, useEffect, useRef, useState } from "react";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import { Button } from "../../../ui/Button";
import { LinkButton } from "../../../ui/Link";
import { StatusPill } from "../../../ui/Pill";
import { Skeleton } from "../../../ui/Spinner";
import { InlineError } from "../../../ui/States";
import type { DrawnPetEntry, MyCustomLook } from "../../makers/madeThings";
import { USE_PET_TEXTS } from "../../makers/madeThings";
import { useServices } from "../../root/services";
import { markInUse } from "../../stage/petFrames";
import { SlotPicture } from "./SlotPicture";
import { COLLECTION_TEXTS } from "./gemsTexts";
import { collectionSlots } from "./gemsView";

interface Loaded {
  mine: MyCustomLook;
  kept: DrawnPetEntry[];
  builtInPet: string | null;
}

export function CollectionStrip({ onCharacters }: { onCharacters(): void }) {
  const { makers, workroom } = useServices();
  const userId = useSnapshotSlice((s) => s.me?.userId ?? null);
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  const [failed, setFailed] = useState(false);
  const [using, setUsing] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const live = useRef(true);

  const load = useCallback(async () => {
    try {
      const [mine, kept, profile] = await Promise.all([
        makers.made.myCustomLook(),
        makers.made.drawnPets(),
        userId ? workroom.workroomProfile(userId).catch(() => null) : null,
      ]);
      if (!live.current) return;
      setLoaded({ mine, kept, builtInPet: profile?.pet ?? null });
      setFailed(false);
    } catch {
      if (live.current) setFailed(true);
    }
  }, [makers, workroom, userId]);

  useEffect(() => {
    live.current = true;
    void load();
    return () => {
      live.current = false;
    };
  }, [load]);

  const use = async (id: string) => {
    if (using || !loaded) return;
    const before = loaded;
    setUsing(true);
    setError(null);
    setLoaded({ ...loaded, kept: markInUse(loaded.kept, id) });
    try {
      await makers.made.usePet(id);
      await load();
    } catch (failure) {
      if (!live.current) return;
      setLoaded(before);
      setError(failure instanceof Error && failure.message ? failure.message : USE_PET_TEXTS.other);
    } finally {
      if (live.current) setUsing(false);
    }
  };

  return (
    <section className="store-collection" aria-labelledby="store-collection-title">
      <div className="store-collection-head">
        <h2 id="store-collection-title" className="store-section-title">
          {COLLECTION_TEXTS.title}
        </h2>
        <LinkButton onClick={onCharacters}>{COLLECTION_TEXTS.characters} →</LinkButton>
      </div>
      {failed && !loaded ? (
        <InlineError onRetry={() => void load()}>{COLLECTION_TEXTS.failed}</InlineError>
      ) : !loaded ? (
        <ul className="store-slots" aria-busy="true">
          {[0, 1, 2, 3].map((n) => (
            <li key={n} className="store-slot">
              <Skeleton shape="block" width={88} height={88} />
              <Skeleton width={56} height={12} />
            </li>
          ))}
        </ul>
      ) : (
        <ul className="store-slots">
          {collectionSlots(loaded.mine, loaded.kept, loaded.builtInPet).map((slot) => (
            <li key={slot.key} className="store-slot">
              <SlotPicture picture={slot.picture} />
              <span className="store-slot-label">{slot.label}</span>
              {slot.inUse && (
                <StatusPill tone="working" size="sm">
                  {COLLECTION_TEXTS.inUse}
                </StatusPill>
              )}
              {slot.useId && (
                <Button
                  size="sm"
                  variant="secondary"
                  disabled={using}
                  aria-label={COLLECTION_TEXTS.describeUse(slot.label)}
                  onClick={() => void use(slot.useId!)}
                >
                  {COLLECTION_TEXTS.use}
                </Button>
              )}
            </li>
          ))}
        </ul>
      )}
      {error && <InlineError size="sm">{error}</InlineError>}
    </section>
  );
}
