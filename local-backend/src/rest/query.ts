import { PgError } from "../pgerror.js";

// The part of PostgREST's query language the contract uses: column lists,
// horizontal filters (also the realtime filters), ordering and limits,
// turned into SQL; the realtime service evaluates the same filters on a
// changed row itself.

/** A table's columns with their Postgres types, as the catalog reads them. */
export type TableSchema = Record<string, string>;
export type Row = Record<string, unknown>;

export type Op = "eq" | "neq" | "lt" | "lte" | "gt" | "gte" | "in" | "is" | "like" | "ilike";
export type Filter =
  | { column: string; op: Op; value: string | string[]; negate: boolean }
  | { group: "and" | "or"; items: Filter[]; negate: boolean };
export type Order = { column: string; desc: boolean; nullsFirst: boolean };
export type Query = {
  select: string[] | null;
  filters: Filter[];
  order: Order[];
  limit: number | null;
  offset: number;
};

const OPS = new Set<Op>(["eq", "neq", "lt", "lte", "gt", "gte", "in", "is", "like", "ilike"]);
const RESERVED = new Set(["select", "order", "limit", "offset", "on_conflict", "columns"]);

function parseError(what: string): never {
  throw new PgError(`"failed to parse ${what}"`, "PGRST100", 400);
}

function missingColumn(table: string, column: string): never {
  throw new PgError(`column ${table}.${column} does not exist`, "42703", 400);
}

/** Splits "a,b,\"c,d\"" on commas outside double quotes, unquoting the parts. */
export function splitList(text: string): string[] {
  const out: string[] = [];
  let cur = "";
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const ch = text[i]!;
    if (ch === '"') {
      quoted = !quoted;
      continue;
    }
    if (ch === "\\" && quoted && i + 1 < text.length) {
      cur += text[++i];
      continue;
    }
    if (ch === "," && !quoted) {
      out.push(cur);
      cur = "";
      continue;
    }
    cur += ch;
  }
  out.push(cur);
  return out;
}

/** Parses "op.value" (optionally "not.op.value") for one column. */
export function parseFilter(table: string, schema: TableSchema, column: string, expr: string): Filter {
  if (!(column in schema)) missingColumn(table, column);
  let rest = expr;
  let negate = false;
  if (rest.startsWith("not.")) {
    negate = true;
    rest = rest.slice(4);
  }
  const dot = rest.indexOf(".");
  if (dot < 0) parseError(`filter (${expr})`);
  const op = rest.slice(0, dot) as Op;
  const raw = rest.slice(dot + 1);
  if (!OPS.has(op)) parseError(`filter (${expr})`);
  if (op === "in") {
    if (!raw.startsWith("(") || !raw.endsWith(")")) parseError(`filter (${expr})`);
    const inner = raw.slice(1, -1);
    return { column, op, value: inner === "" ? [] : splitList(inner), negate };
  }
  if (op === "is" && !["null", "true", "false", "unknown"].includes(raw.toLowerCase())) {
    parseError(`filter (${expr})`);
  }
  return { column, op, value: raw, negate };
}

/** Splits a logic-tree list on commas outside parentheses and double quotes. */
function splitTree(text: string): string[] {
  const out: string[] = [];
  let cur = "";
  let depth = 0;
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const ch = text[i]!;
    if (ch === "\\" && quoted && i + 1 < text.length) {
      cur += ch + text[++i];
      continue;
    }
    if (ch === '"') quoted = !quoted;
    else if (!quoted && ch === "(") depth++;
    else if (!quoted && ch === ")") depth--;
    if (ch === "," && depth === 0 && !quoted) {
      out.push(cur);
      cur = "";
      continue;
    }
    cur += ch;
  }
  out.push(cur);
  return out;
}

function unquote(value: string): string {
  return value.startsWith('"') && value.endsWith('"') && value.length >= 2 ? value.slice(1, -1).replace(/\\(.)/g, "$1") : value;
}

/** "or=(a.lt.1,and(b.eq.2,c.gt.3))" and its "and" and "not." forms. */
export function parseGroup(table: string, schema: TableSchema, key: string, value: string): Filter {
  const negate = key.startsWith("not.");
  const group = (negate ? key.slice(4) : key) as "and" | "or";
  if (!value.startsWith("(") || !value.endsWith(")")) parseError(`logic tree (${value})`);
  const items = splitTree(value.slice(1, -1)).map((part): Filter => {
    const nested = /^(not\.)?(and|or)(\(.*\))$/s.exec(part);
    if (nested) return parseGroup(table, schema, `${nested[1] ?? ""}${nested[2]}`, nested[3]!);
    const dot = part.indexOf(".");
    if (dot <= 0) parseError(`logic tree (${value})`);
    const leaf = parseFilter(table, schema, part.slice(0, dot), part.slice(dot + 1));
    if ("column" in leaf && typeof leaf.value === "string") leaf.value = unquote(leaf.value);
    return leaf;
  });
  return { group, items, negate };
}

export function parseQuery(table: string, schema: TableSchema, params: URLSearchParams): Query {
  const q: Query = { select: null, filters: [], order: [], limit: null, offset: 0 };
  for (const [key, value] of params) {
    if (key === "select") {
      const cols = splitList(value).map((c) => c.trim()).filter((c) => c !== "");
      if (cols.includes("*")) {
        q.select = null;
      } else {
        for (const c of cols) {
          if (!/^[a-z_][a-z0-9_]*$/.test(c)) parseError(`select (${c})`);
          if (!(c in schema)) missingColumn(table, c);
        }
        q.select = cols;
      }
    } else if (key === "order") {
      for (const part of splitList(value)) {
        const [column, ...mods] = part.split(".");
        if (!column) parseError(`order (${value})`);
        if (!(column in schema)) missingColumn(table, column);
        let desc = false;
        let nullsFirst: boolean | null = null;
        for (const m of mods) {
          if (m === "desc") desc = true;
          else if (m === "asc") desc = false;
          else if (m === "nullsfirst") nullsFirst = true;
          else if (m === "nullslast") nullsFirst = false;
          else parseError(`order (${value})`);
        }
        // Postgres puts nulls last when ascending and first when descending.
        q.order.push({ column, desc, nullsFirst: nullsFirst ?? desc });
      }
    } else if (key === "limit") {
      const n = Number(value);
      if (!Number.isInteger(n) || n < 0) parseError(`limit (${value})`);
      q.limit = n;
    } else if (key === "offset") {
      const n = Number(value);
      if (!Number.isInteger(n) || n < 0) parseError(`offset (${value})`);
      q.offset = n;
    } else if (key === "or" || key === "and" || key === "not.or" || key === "not.and") {
      q.filters.push(parseGroup(table, schema, key, value));
    } else if (!RESERVED.has(key)) {
      q.filters.push(parseFilter(table, schema, key, value));
    }
  }
  return q;
}

type Scalar = string | number | boolean | null;

function coerce(type: string | undefined, value: unknown): Scalar {
  if (value === null || value === undefined) return null;
  switch (type) {
    case "integer":
    case "bigint":
    case "smallint":
    case "double precision":
    case "numeric": {
      const n = typeof value === "number" ? value : Number(value);
      return Number.isFinite(n) ? n : String(value);
    }
    case "boolean":
      if (typeof value === "boolean") return value;
      return value === "true" || value === "t" ? true : value === "false" || value === "f" ? false : String(value);
    case "timestamp with time zone": {
      const t = typeof value === "string" ? Date.parse(value) : NaN;
      return Number.isFinite(t) ? t : String(value);
    }
    case "jsonb":
      return JSON.stringify(value);
    default:
      return String(value);
  }
}

function likeToRegExp(pattern: string, flags: string): RegExp {
  const body = pattern.replace(/[.+?^${}()|[\]\\]/g, "\\$&").replace(/[%*]/g, ".*").replace(/_/g, ".");
  return new RegExp(`^${body}$`, flags);
}

function compare(a: Scalar, b: Scalar): number {
  if (typeof a === "number" && typeof b === "number") return a - b;
  const x = String(a);
  const y = String(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

export function matches(schema: TableSchema, row: Row, f: Filter): boolean {
  if ("group" in f) {
    const result = f.group === "or" ? f.items.some((item) => matches(schema, row, item)) : f.items.every((item) => matches(schema, row, item));
    return f.negate ? !result : result;
  }
  const type = schema[f.column];
  const actual = coerce(type, row[f.column]);
  let result: boolean;
  if (f.op === "is") {
    const want = String(f.value).toLowerCase();
    result = want === "null" || want === "unknown" ? actual === null : actual === (want === "true");
  } else if (f.op === "in") {
    result = actual !== null && (f.value as string[]).some((v) => compare(actual, coerce(type, v)) === 0);
  } else if (actual === null) {
    // Comparisons with NULL are never true in SQL, negated or not.
    return false;
  } else if (f.op === "like" || f.op === "ilike") {
    result = likeToRegExp(String(f.value), f.op === "ilike" ? "i" : "").test(String(actual));
  } else {
    const c = compare(actual, coerce(type, f.value));
    result =
      f.op === "eq" ? c === 0 : f.op === "neq" ? c !== 0 : f.op === "lt" ? c < 0 : f.op === "lte" ? c <= 0 : f.op === "gt" ? c > 0 : c >= 0;
  }
  return f.negate ? !result : result;
}

const COMPARE: Record<string, string> = { eq: "=", neq: "<>", lt: "<", lte: "<=", gt: ">", gte: ">=" };

const ident = (name: string) => `"${name.replace(/"/g, '""')}"`;

/** A filter as SQL over `params` (values are passed as parameters, cast to the column's type). */
export function filterSql(schema: TableSchema, f: Filter, params: unknown[]): string {
  if ("group" in f) {
    const inner = f.items.length === 0 ? (f.group === "and" ? "true" : "false") : f.items.map((i) => `(${filterSql(schema, i, params)})`).join(` ${f.group} `);
    return f.negate ? `not (${inner})` : inner;
  }
  const column = ident(f.column);
  const type = schema[f.column]!;
  let out: string;
  if (f.op === "is") {
    const want = String(f.value).toLowerCase();
    out = `${column} is ${want === "null" ? "null" : want === "unknown" ? "unknown" : want}`;
  } else if (f.op === "in") {
    params.push(f.value as string[]);
    out = `${column} = any ($${params.length}::${type}[])`;
  } else if (f.op === "like" || f.op === "ilike") {
    params.push(String(f.value).replace(/\*/g, "%"));
    out = `${column}::text ${f.op} $${params.length}`;
  } else {
    params.push(String(f.value));
    out = `${column} ${COMPARE[f.op]} $${params.length}::${type}`;
  }
  return f.negate ? `not (${out})` : out;
}

/** A read of one table as one JSON array, with PostgREST's column list, filters, order and range. */
export function selectSql(table: string, schema: TableSchema, q: Query): { text: string; params: unknown[] } {
  const params: unknown[] = [];
  const columns = q.select === null ? "*" : q.select.map(ident).join(", ");
  const where = q.filters.length === 0 ? "" : ` where ${q.filters.map((f) => `(${filterSql(schema, f, params)})`).join(" and ")}`;
  const order =
    q.order.length === 0 ? "" : ` order by ${q.order.map((o) => `${ident(o.column)} ${o.desc ? "desc" : "asc"} nulls ${o.nullsFirst ? "first" : "last"}`).join(", ")}`;
  const limit = q.limit === null ? "" : ` limit ${q.limit}`;
  const offset = q.offset ? ` offset ${q.offset}` : "";
  return {
    text: `select coalesce(jsonb_agg(to_jsonb(r)), '[]'::jsonb) as rows from (select ${columns} from public.${ident(table)}${where}${order}${limit}${offset}) r`,
    params,
  };
}

/** Parses a realtime filter "col=eq.value[,col2=op.value]"; null when it cannot be read. */
export function parseChangeFilter(table: string, schema: TableSchema, text: string): Filter[] | null {
  try {
    return splitList(text).map((part) => {
      const eq = part.indexOf("=");
      if (eq < 0) parseError(`filter (${part})`);
      return parseFilter(table, schema, part.slice(0, eq), part.slice(eq + 1));
    });
  } catch {
    return null;
  }
}
