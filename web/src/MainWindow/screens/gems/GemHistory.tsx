// Ledger rows as the Gems page lists them: the title's first part in bold,
// the rest and the day underneath, and the amount (a gain only when it adds).

import { cx } from "../../../ui/classNames";
import type { LedgerRow } from "../../gems/gemLedger";
import { historyLine } from "./gemsView";

export type HistoryRows = LedgerRow[] | "loading" | "failed";

export function GemHistoryRows({
  rows,
  failedText,
  emptyText,
  loadingText,
  now = new Date(),
}: {
  rows: HistoryRows;
  failedText: string;
  emptyText: string;
  loadingText: string;
  now?: Date;
}) {
  if (rows === "loading")
    return (
      <p className="gems-history-state" role="status">
        {loadingText}
      </p>
    );
  if (rows === "failed")
    return (
      <p className="gems-history-state" role="alert">
        {failedText}
      </p>
    );
  if (rows.length === 0) return <p className="gems-history-state">{emptyText}</p>;
  return (
    <ul className="gems-history">
      {rows.map((row) => {
        const line = historyLine(row, now);
        return (
          <li key={line.id} className="gems-history-row">
            <span className="gems-history-text">
              <strong>{line.lead}</strong>
              <span className="gems-history-detail">{line.detail}</span>
            </span>
            <span className={cx("gems-history-amount", line.gain && "is-gain")}>{line.amount}</span>
          </li>
        );
      })}
    </ul>
  );
}
