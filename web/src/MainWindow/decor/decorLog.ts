// What the room shows while the user's decor changes are still on their way:
// the rows last loaded with every pending operation applied on top, in order.
// Each operation is answered by its id, so answers may arrive in any order,
// and a reload replaces the rows underneath without losing what is pending.

import type { PlacedDecorRow } from "./decorRows";

export type DecorOperation =
  | {
      kind: "place";
      id: string;
      tempId: string;
      roomId: string;
      itemKey: string | null;
      customItemId: string | null;
      x: number;
      y: number;
      scale: number;
      /** The row the room's listing already shows for this placement, once a reload brought it before the answer. */
      landedAs?: string;
    }
  | { kind: "move"; id: string; rowId: string; x: number; y: number; scale?: number }
  | { kind: "remove"; id: string; rowId: string };

export interface DecorLog {
  /** The rows last loaded (and confirmed since). */
  base: readonly PlacedDecorRow[];
  /** Pending operations, oldest first. */
  ops: readonly DecorOperation[];
  /** Per row, the number of the newest operation answered; an older answer arriving later is stale. */
  answered: ReadonlyMap<string, number>;
}

export const EMPTY_LOG: DecorLog = { base: [], ops: [], answered: new Map() };

export const TEMP_PREFIX = "tmp-";
export const isTemporary = (id: string) => id.startsWith(TEMP_PREFIX);

/** The operation id "op-<n>" and the temporary row id "tmp-op-<n>" of the n-th operation. */
export function operationIds(n: number): { id: string; tempId: string } {
  const id = `op-${n}`;
  return { id, tempId: `${TEMP_PREFIX}${id}` };
}

const sequence = (id: string) => Number(id.slice("op-".length));
const EPOCH = new Date(0).toISOString();

function placedRow(op: Extract<DecorOperation, { kind: "place" }>, rows: readonly PlacedDecorRow[]): PlacedDecorRow {
  const top = rows.reduce((z, row) => Math.max(z, row.z), 0);
  return {
    id: op.tempId,
    room_id: op.roomId,
    item_key: op.itemKey,
    custom_item_id: op.customItemId,
    x: op.x,
    y: op.y,
    z: top + 1,
    scale: op.scale,
    placed_by: null,
    placed_at: EPOCH,
  };
}

/** The base with every pending operation applied in order. */
export function effectiveRows(log: DecorLog): PlacedDecorRow[] {
  let rows = [...log.base];
  for (const op of log.ops) {
    if (op.kind === "place") {
      if (op.landedAs === undefined) rows.push(placedRow(op, rows));
    } else if (op.kind === "move") {
      rows = rows.map((row) =>
        row.id === op.rowId
          ? { ...row, x: op.x, y: op.y, ...(op.scale !== undefined ? { scale: op.scale } : {}) }
          : row,
      );
    } else {
      rows = rows.filter((row) => row.id !== op.rowId);
    }
  }
  return rows;
}

export function begin(log: DecorLog, op: DecorOperation): DecorLog {
  return { ...log, ops: [...log.ops, op] };
}

/**
 * An operation's answer. A remove drops its row; any other answer's row goes
 * into the base in place of the row of that id, unless a later operation on
 * the same row was answered first (its row is the newer one). An answer to an
 * operation no longer pending changes nothing.
 */
export function ack(log: DecorLog, id: string, row: PlacedDecorRow | null = null): DecorLog {
  const op = log.ops.find((o) => o.id === id);
  if (!op) return log;
  const ops = log.ops.filter((o) => o.id !== id);
  if (op.kind === "remove") {
    return { ...log, ops, base: log.base.filter((r) => r.id !== op.rowId) };
  }
  if (row === null) return { ...log, ops };
  const n = sequence(id);
  if ((log.answered.get(row.id) ?? -1) > n) return { ...log, ops };
  const answered = new Map(log.answered).set(row.id, n);
  const base = log.base.some((r) => r.id === row.id)
    ? log.base.map((r) => (r.id === row.id ? row : r))
    : [...log.base, row];
  return { base, ops, answered };
}

export function fail(log: DecorLog, id: string): DecorLog {
  return log.ops.some((o) => o.id === id) ? { ...log, ops: log.ops.filter((o) => o.id !== id) } : log;
}

const samePlace = (op: Extract<DecorOperation, { kind: "place" }>, row: PlacedDecorRow) =>
  row.item_key === op.itemKey && row.custom_item_id === op.customItemId && row.x === op.x && row.y === op.y;

/**
 * A reload's rows become the base; pending operations stay on top. A
 * placement the backend wrote before its answer came back is in the new rows
 * already: a row the old base did not have, of the same thing at the same
 * spot, stands for it until the answer comes, so the room never shows it twice.
 */
export function loaded(log: DecorLog, rows: readonly PlacedDecorRow[]): DecorLog {
  const known = new Set(log.base.map((r) => r.id));
  const taken = new Set(log.ops.flatMap((o) => (o.kind === "place" && o.landedAs ? [o.landedAs] : [])));
  const ops = log.ops.map((op) => {
    if (op.kind !== "place" || op.landedAs !== undefined) return op;
    const landed = rows.find((row) => !known.has(row.id) && !taken.has(row.id) && samePlace(op, row));
    if (!landed) return op;
    taken.add(landed.id);
    return { ...op, landedAs: landed.id };
  });
  return { ...log, base: [...rows], ops };
}
