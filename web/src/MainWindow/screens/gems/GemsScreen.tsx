// The Gems page: the balance and what is owed, the four makers as tiles with
// what each would leave, the user's shelf of made things, examples, the recent
// gem movements and the full history. An unfinished drawing opens its maker
// straight away.

import { useCallback, useEffect, useState } from "react";
import { builtInAsset } from "../../../shared/looks/builtInArt";
import { Button } from "../../../ui/Button";
import { LinkButton } from "../../../ui/Link";
import { SegmentedControl } from "../../../ui/SegmentedControl";
import { Skeleton } from "../../../ui/Spinner";
import { InlineError } from "../../../ui/States";
import { GemBadge, GemMark } from "../../gems/GemBadge";
import { SPENT_KINDS } from "../../gems/gemLedger";
import { PRODUCTS, type Product } from "../../gems/gemProducts";
import { owingLine } from "../../gems/gemTexts";
import { useGemWallet } from "../../gems/useGemWallet";
import { isActive } from "../../makers/genJobs";
import type { MyCustomLook } from "../../makers/madeThings";
import { useServices } from "../../root/services";
import { MakerInPlace } from "./MakerInPlace";
import { GemHistoryRows, type HistoryRows } from "./GemHistory";
import { SlotPicture } from "./SlotPicture";
import { YourCharacters } from "./YourCharacters";
import { GEMS_TEXTS as T, RIBBONS, STORE_TEXTS, TILE_TEXTS } from "./gemsTexts";
import { flowOfJobKind, gemsTileNeed } from "./gemsView";
import "./store.css";

type GemsView =
  { view: "home" } | { view: "history" } | { view: "characters" } | { view: "flow"; flow: Product; run: number };

export const RECENT_ROWS = 3;
export const HISTORY_ROWS = 50;

export interface GemsScreenProps {
  onSettings(): void;
  onOpenRoom?: (roomId: string) => void;
}

const sampleKey = (product: Product) => (product === "character" ? "char" : product);

function Before({ product }: { product: Product }) {
  const url = builtInAsset(`gems-${sampleKey(product)}-before.png`);
  if (!url)
    return (
      <span className="gems-before gems-placeholder" role="img" aria-label={T.placeholder}>
        {T.selfie}
      </span>
    );
  return <img className="gems-before" src={url} alt={T.before(TILE_TEXTS[product].name)} draggable={false} />;
}

function Shelf({ onCharacters, onFirst, firstCost }: { onCharacters(): void; onFirst(): void; firstCost: number }) {
  const { makers } = useServices();
  const [mine, setMine] = useState<MyCustomLook | "loading" | "failed">("loading");
  const load = useCallback(() => {
    setMine("loading");
    makers.made.myCustomLook().then(setMine, () => setMine("failed"));
  }, [makers]);
  useEffect(load, [load]);
  return (
    <section className="store-collection" aria-labelledby="gems-collection-title">
      <div className="store-collection-head">
        <h2 id="gems-collection-title" className="store-section-title">
          {T.collection}
        </h2>
        <LinkButton onClick={onCharacters}>{T.characters} →</LinkButton>
      </div>
      {mine === "loading" ? (
        <ul className="store-slots" aria-busy="true">
          {[0, 1].map((n) => (
            <li key={n} className="store-slot">
              <Skeleton shape="block" width={88} height={88} />
            </li>
          ))}
        </ul>
      ) : mine === "failed" ? (
        <InlineError onRetry={load}>{T.collectionFailed}</InlineError>
      ) : mine.photo || mine.pet ? (
        <ul className="store-slots">
          {mine.photo && (
            <li className="store-slot">
              <SlotPicture picture={{ kind: "photo", id: mine.photo.id }} />
              <span className="store-slot-label">{T.you}</span>
            </li>
          )}
          {mine.pet && (
            <li className="store-slot">
              <SlotPicture picture={{ kind: "drawnPet", id: mine.pet.id }} />
              <span className="store-slot-label">{mine.pet.name || T.pet}</span>
            </li>
          )}
        </ul>
      ) : (
        <div className="gems-ghosts">
          <ul className="store-slots">
            {T.ghosts.map((ghost) => (
              <li key={ghost} className="store-slot">
                <span className="store-picture store-picture--empty" aria-hidden="true" />
                <span className="store-slot-label gems-ghost-label">{ghost}</span>
              </li>
            ))}
          </ul>
          <p className="store-note">{T.nothingYet}</p>
          <Button variant="primary" size="sm" onClick={onFirst}>
            {T.makeFirst} · <GemMark /> {firstCost}
          </Button>
        </div>
      )}
    </section>
  );
}

function Examples() {
  return (
    <section className="gems-examples" aria-labelledby="gems-examples-title">
      <h2 id="gems-examples-title" className="store-section-title">
        {T.examples}
      </h2>
      <p className="store-note">{T.examplesCaption}</p>
      <div className="gems-example-pairs">
        <figure className="gems-example" aria-label={T.exampleCar}>
          <img src={builtInAsset("room-snowy_cabin-wide.jpg")} alt="" draggable={false} />
          <span className="gems-example-arrow" aria-hidden="true">
            →
          </span>
          <span className="gems-example-drawn">
            <img src={builtInAsset("gems-item-after.png")} alt="" draggable={false} />
          </span>
        </figure>
        <figure className="gems-example" aria-label={T.exampleCharacter}>
          <img src={builtInAsset("gems-room-before.png")} alt="" draggable={false} />
          <span className="gems-example-arrow" aria-hidden="true">
            →
          </span>
          <span className="gems-example-drawn">
            <img src={builtInAsset("gems-char-after.png")} alt="" draggable={false} />
          </span>
        </figure>
      </div>
    </section>
  );
}

function useLedger(kinds: readonly string[] | null, limit: number, key: string): HistoryRows {
  const { makers } = useServices();
  const [rows, setRows] = useState<HistoryRows>("loading");
  useEffect(() => {
    let live = true;
    setRows("loading");
    makers.gems.ledger(kinds, limit).then(
      (read) => live && setRows(read),
      () => live && setRows("failed"),
    );
    return () => {
      live = false;
    };
    // The kinds are named by the key.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [makers, limit, key]);
  return rows;
}

function Recent({ onSeeAll }: { onSeeAll(): void }) {
  const rows = useLedger(null, RECENT_ROWS, "recent");
  return (
    <section aria-labelledby="gems-recent-title">
      <div className="store-collection-head">
        <h2 id="gems-recent-title" className="store-section-title">
          {T.recent}
        </h2>
        <LinkButton onClick={onSeeAll}>{T.seeAll}</LinkButton>
      </div>
      <GemHistoryRows rows={rows} failedText={T.historyFailed} emptyText={T.noGems} loadingText={T.loading} />
    </section>
  );
}

function History() {
  const [filter, setFilter] = useState<"all" | "spent">("all");
  const rows = useLedger(filter === "spent" ? SPENT_KINDS : null, HISTORY_ROWS, filter);
  return (
    <section className="gems-history-view">
      <SegmentedControl
        label={T.filter}
        options={[
          { value: "all", label: T.all },
          { value: "spent", label: T.spent },
        ]}
        value={filter}
        onChange={setFilter}
      />
      <GemHistoryRows rows={rows} failedText={T.historyFailed} emptyText={T.nothingHere} loadingText={T.loading} />
    </section>
  );
}

export function GemsScreen({ onSettings, onOpenRoom }: GemsScreenProps) {
  const { makers } = useServices();
  const wallet = useGemWallet(makers.gems);
  const [view, setView] = useState<GemsView>({ view: "home" });
  const open = useCallback(
    (flow: Product) => setView((v) => ({ view: "flow", flow, run: (v.view === "flow" ? v.run : 0) + 1 })),
    [],
  );
  // Coming back from a maker or the history reads the shelf and the recent rows again.
  const [visit, setVisit] = useState(0);
  const home = () => {
    setView({ view: "home" });
    setVisit((n) => n + 1);
    void wallet.refresh();
  };

  // An unfinished drawing takes the user back into its maker, unless they already moved on.
  useEffect(() => {
    let live = true;
    makers.jobs.activeJob().then(
      (job) => {
        if (live && job && isActive(job))
          setView((v) => (v.view === "home" ? { view: "flow", flow: flowOfJobKind(job.kind), run: 1 } : v));
      },
      () => {},
    );
    return () => {
      live = false;
    };
  }, [makers]);

  if (view.view === "characters") return <YourCharacters onBack={home} />;

  const available = wallet.balance?.available ?? null;
  const owing = owingLine(wallet.balance);
  return (
    <div className="store-page gems-page">
      <header className="store-header">
        <div className="store-header-text">
          {view.view === "home" ? (
            <LinkButton onClick={onSettings}>{T.backToSettings}</LinkButton>
          ) : (
            <LinkButton onClick={home}>{T.back}</LinkButton>
          )}
          <h1 className="store-title">{view.view === "history" ? T.historyTitle : T.title}</h1>
        </div>
        <GemBadge balance={available} held={wallet.balance?.held} />
      </header>
      {owing && <p className="gems-owing">{owing}</p>}
      {wallet.error && <InlineError onRetry={() => void wallet.refresh()}>{wallet.error}</InlineError>}

      {view.view === "history" ? (
        <History />
      ) : (
        <>
          <h2 className="store-section-title">{T.madeFromPhoto}</h2>
          <ul className="store-tiles">
            {PRODUCTS.map((product) => {
              const cost = wallet.products[product].cost;
              const need = gemsTileNeed(available, cost);
              return (
                <li key={product} className="gems-tile">
                  <span className="gems-ribbon">{RIBBONS[product]}</span>
                  <span className="gems-pair">
                    <Before product={product} />
                    <img
                      className="gems-after"
                      src={builtInAsset(`gems-${sampleKey(product)}-after.png`)}
                      alt={T.after(TILE_TEXTS[product].name)}
                      draggable={false}
                    />
                  </span>
                  <span className="store-tile-name">{TILE_TEXTS[product].name}</span>
                  <span className="store-tile-description">{TILE_TEXTS[product].description}</span>
                  <span className="gems-tile-foot">
                    <span className="store-tile-cost" role="img" aria-label={STORE_TEXTS.tileCost(cost)}>
                      <GemMark />
                      <span aria-hidden="true">{cost}</span>
                    </span>
                    <Button
                      size="sm"
                      variant="primary"
                      aria-label={`${T.start} ${TILE_TEXTS[product].name}`}
                      onClick={() => open(product)}
                    >
                      {T.start}
                    </Button>
                  </span>
                  {need && (
                    <span className={need.short ? "store-tile-spend is-short" : "store-tile-spend"}>{need.text}</span>
                  )}
                </li>
              );
            })}
          </ul>
          <p className="store-pay-line">{STORE_TEXTS.payLine}</p>
          <Shelf
            key={`shelf-${visit}`}
            onCharacters={() => setView({ view: "characters" })}
            onFirst={() => open("character")}
            firstCost={wallet.products.character.cost}
          />
          <Examples />
          <Recent key={`recent-${visit}`} onSeeAll={() => setView({ view: "history" })} />
          <p className="store-fine-print">{STORE_TEXTS.finePrint}</p>
        </>
      )}

      {view.view === "flow" && (
        <MakerInPlace key={view.run} product={view.flow} onDone={home} onStartNext={open} onOpenRoom={onOpenRoom} />
      )}
    </div>
  );
}
