// The gem mark with the available number, and the held part while a job holds gems.

import { builtInAsset } from "../../shared/looks/builtInArt";
import { useGemBalance } from "./gemBalance";
import { gemBadgeText } from "./gemTexts";
import "./gems.css";

export function GemMark({ size = 16 }: { size?: number }) {
  const url = builtInAsset("gem.png");
  return url ? (
    <img className="gem-mark" src={url} alt="" width={size} height={size} draggable={false} />
  ) : (
    <span className="gem-mark gem-mark--drawn" style={{ width: size, height: size }} aria-hidden="true" />
  );
}

export function GemBadge({ balance, held }: { balance: number | null; held?: number }) {
  const text = gemBadgeText(balance, held);
  return (
    <span className="gem-badge" role="img" aria-label={text.label}>
      <GemMark />
      <span className="gem-badge-number" aria-hidden="true">
        {text.number}
      </span>
      {text.held && (
        <span className="gem-badge-held" aria-hidden="true">
          {text.held}
        </span>
      )}
    </span>
  );
}

/** The rail's badge: the page's shared balance, as the last fetch left it; nothing before the first. */
export function RailGemBadge() {
  const balance = useGemBalance();
  if (!balance) return null;
  return <GemBadge balance={balance?.available ?? null} held={balance?.held} />;
}
