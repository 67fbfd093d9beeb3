// The Store: the balance, one tile per maker with what it would leave, the
// collection strip, and the two views it opens in place (a maker and "Your
// characters").

import { useState } from "react";
import { builtInAsset } from "../../../shared/looks/builtInArt";
import { InlineError } from "../../../ui/States";
import { GemMark } from "../../gems/GemBadge";
import type { Product } from "../../gems/gemProducts";
import { useGemWallet } from "../../gems/useGemWallet";
import { useServices } from "../../root/services";
import { MakerInPlace } from "./MakerInPlace";
import { CollectionStrip } from "./CollectionStrip";
import { YourCharacters } from "./YourCharacters";
import { STORE_TEXTS, TILE_TEXTS } from "./gemsTexts";
import { storeTiles } from "./gemsView";
import "./store.css";

type StoreView = { view: "home" } | { view: "maker"; product: Product; run: number } | { view: "characters" };

export interface StoreScreenProps {
  /** The Gems page, for a maker's "Get gems". */
  onGetGems?: () => void;
  /** Opens a room so its decor layer takes a made item's place request. */
  onOpenRoom?: (roomId: string) => void;
}

const sample = (product: Product) => builtInAsset(`gems-${product === "character" ? "char" : product}-after.png`);

export function StoreScreen({ onGetGems, onOpenRoom }: StoreScreenProps) {
  const { makers } = useServices();
  const wallet = useGemWallet(makers.gems);
  const [view, setView] = useState<StoreView>({ view: "home" });
  // Coming back from a maker reads the collection again.
  const [visit, setVisit] = useState(0);
  const home = () => {
    setView({ view: "home" });
    setVisit((n) => n + 1);
    void wallet.refresh();
  };
  const open = (product: Product) =>
    setView((v) => ({ view: "maker", product, run: (v.view === "maker" ? v.run : 0) + 1 }));

  if (view.view === "characters") return <YourCharacters onBack={home} />;

  const available = wallet.balance?.available ?? null;
  return (
    <div className="store-page">
      <header className="store-header">
        <h1 className="store-title">{STORE_TEXTS.title}</h1>
        <div className="store-balance" role="img" aria-label={STORE_TEXTS.balanceLabel(available)}>
          <GemMark size={20} />
          <span className="store-balance-number" aria-hidden="true">
            {available ?? "…"}
          </span>
          <span className="store-balance-word" aria-hidden="true">
            {STORE_TEXTS.gems}
          </span>
        </div>
      </header>
      {wallet.error && <InlineError onRetry={() => void wallet.refresh()}>{wallet.error}</InlineError>}

      <h2 className="store-section-title">{STORE_TEXTS.madeFromPhoto}</h2>
      <ul className="store-tiles">
        {storeTiles(wallet.products, available).map((tile) => (
          <li key={tile.product}>
            <button type="button" className="store-tile ui-focus-ring" onClick={() => open(tile.product)}>
              <img className="store-tile-picture" src={sample(tile.product)} alt="" draggable={false} />
              <span className="store-tile-name">{TILE_TEXTS[tile.product].name}</span>
              <span className="store-tile-description">{TILE_TEXTS[tile.product].description}</span>
              <span className="store-tile-cost" role="img" aria-label={STORE_TEXTS.tileCost(tile.cost)}>
                <GemMark />
                <span aria-hidden="true">{tile.cost}</span>
              </span>
              {tile.spendLine && (
                <span className={tile.short ? "store-tile-spend is-short" : "store-tile-spend"}>{tile.spendLine}</span>
              )}
            </button>
          </li>
        ))}
      </ul>
      <p className="store-pay-line">{STORE_TEXTS.payLine}</p>
      <CollectionStrip key={visit} onCharacters={() => setView({ view: "characters" })} />
      <p className="store-fine-print">{STORE_TEXTS.finePrint}</p>

      {view.view === "maker" && (
        <MakerInPlace
          key={view.run}
          product={view.product}
          onDone={home}
          onGetGems={onGetGems}
          onStartNext={open}
          onOpenRoom={onOpenRoom}
        />
      )}
    </div>
  );
}
