import type { Sql } from "./database.js";

// What the API layer knows of the public schema, read from the database
// once at start-up, as PostgREST keeps its schema cache: the tables with
// their columns and keys, and the functions with their named arguments.

export type Column = { name: string; type: string };
export type Table = { name: string; columns: Map<string, Column>; primaryKey: string[] };
export type Param = { name: string; type: string; hasDefault: boolean };
export type Procedure = { name: string; params: Param[]; returns: string; returnsSet: boolean };

export type Catalog = { tables: Map<string, Table>; procedures: Map<string, Procedure[]> };

export async function readCatalog(sql: Sql): Promise<Catalog> {
  const tables = new Map<string, Table>();
  const columns = await sql.query<{ table_name: string; name: string; type: string }>(
    `select c.relname as table_name, a.attname as name, format_type(a.atttypid, a.atttypmod) as type
     from pg_class c join pg_namespace n on n.oid = c.relnamespace
     join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped
     where n.nspname = 'public' and c.relkind in ('r', 'v', 'p')
     order by c.relname, a.attnum`,
  );
  for (const c of columns) {
    let t = tables.get(c.table_name);
    if (!t) tables.set(c.table_name, (t = { name: c.table_name, columns: new Map(), primaryKey: [] }));
    t.columns.set(c.name, { name: c.name, type: c.type });
  }
  const keys = await sql.query<{ table_name: string; name: string }>(
    `select c.relname as table_name, a.attname as name
     from pg_index i join pg_class c on c.oid = i.indrelid join pg_namespace n on n.oid = c.relnamespace
     join pg_attribute a on a.attrelid = c.oid and a.attnum = any (i.indkey)
     where n.nspname = 'public' and i.indisprimary order by a.attnum`,
  );
  for (const k of keys) tables.get(k.table_name)?.primaryKey.push(k.name);

  const procedures = new Map<string, Procedure[]>();
  const rows = await sql.query<{ name: string; arg_names: string[] | null; arg_types: string[] | null; defaults: number; returns: string; returns_set: boolean }>(
    `select p.proname as name, p.proargnames as arg_names,
            array(select format_type(t, null) from unnest(p.proargtypes::oid[]) t) as arg_types,
            p.pronargdefaults as defaults, format_type(p.prorettype, null) as returns, p.proretset as returns_set
     from pg_proc p join pg_namespace n on n.oid = p.pronamespace
     where n.nspname = 'public' and p.prokind = 'f'`,
  );
  for (const r of rows) {
    const types = r.arg_types ?? [];
    const names = r.arg_names ?? [];
    const params = types.map((type, i) => ({ name: names[i] ?? "", type, hasDefault: i >= types.length - r.defaults }));
    const list = procedures.get(r.name) ?? [];
    list.push({ name: r.name, params, returns: r.returns, returnsSet: r.returns_set });
    procedures.set(r.name, list);
  }
  return { tables, procedures };
}
