import { randomUUID } from "node:crypto";
import { SCHEMA } from "./schema.js";

export type Row = Record<string, unknown>;
export type ChangeType = "INSERT" | "UPDATE" | "DELETE";
export type Change = {
  table: string;
  type: ChangeType;
  record: Row | null;
  old_record: Row | null;
  commit_timestamp: string;
};

/**
 * The in-memory database: one array of rows per table, every row carrying all
 * of its table's columns. Writes go through insert/update/remove so that the
 * realtime service sees each change, as logical replication would show it.
 */
export class Store {
  private readonly tables = new Map<string, Row[]>();
  private readonly listeners = new Set<(change: Change) => void>();

  constructor(private readonly nowIso: () => string) {
    for (const name of Object.keys(SCHEMA)) this.tables.set(name, []);
  }

  onChange(listener: (change: Change) => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  has(table: string): boolean {
    return this.tables.has(table);
  }

  rows(table: string): Row[] {
    const rows = this.tables.get(table);
    if (!rows) throw new Error(`unknown table ${table}`);
    return rows;
  }

  find(table: string, pred: (row: Row) => boolean): Row | undefined {
    return this.rows(table).find(pred);
  }

  filter(table: string, pred: (row: Row) => boolean): Row[] {
    return this.rows(table).filter(pred);
  }

  insert(table: string, values: Row): Row {
    const columns = SCHEMA[table];
    if (!columns) throw new Error(`unknown table ${table}`);
    const row: Row = {};
    for (const name of Object.keys(columns)) row[name] = null;
    for (const [key, value] of Object.entries(values)) {
      if (!(key in columns)) throw new Error(`column ${table}.${key} does not exist`);
      row[key] = value;
    }
    if ("id" in columns && row.id === null) row.id = randomUUID();
    this.rows(table).push(row);
    this.emit({ table, type: "INSERT", record: { ...row }, old_record: null });
    return row;
  }

  update(table: string, row: Row, patch: Row): Row {
    const columns = SCHEMA[table];
    if (!columns) throw new Error(`unknown table ${table}`);
    const old = { ...row };
    for (const [key, value] of Object.entries(patch)) {
      if (!(key in columns)) throw new Error(`column ${table}.${key} does not exist`);
      row[key] = value;
    }
    this.emit({ table, type: "UPDATE", record: { ...row }, old_record: old });
    return row;
  }

  remove(table: string, row: Row): void {
    const rows = this.rows(table);
    const at = rows.indexOf(row);
    if (at < 0) return;
    rows.splice(at, 1);
    this.emit({ table, type: "DELETE", record: null, old_record: { ...row } });
  }

  private emit(change: Omit<Change, "commit_timestamp">): void {
    const full = { ...change, commit_timestamp: this.nowIso() };
    for (const listener of [...this.listeners]) listener(full);
  }
}
