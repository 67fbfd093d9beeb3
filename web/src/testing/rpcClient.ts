// A backend client for facade tests: procedures answer from a table the test
// gives, table reads answer the rows given for the table, and every call is
// recorded with its arguments and filters.

import type { SupabaseClient } from "@supabase/supabase-js";
import type { FacadeDeps } from "../MainWindow/backend/facadeParts";

export type Answer = { data: unknown; error: unknown };

export interface RecordedRead {
  table: string;
  columns: string;
  filters: [column: string, value: unknown][];
  limit: number | null;
}

export function rpcClient(
  answers: Record<string, (args?: Record<string, unknown>) => Answer> = {},
  tables: Record<string, unknown[]> = {},
) {
  const calls: [string, Record<string, unknown> | undefined][] = [];
  const reads: RecordedRead[] = [];
  const client = {
    rpc: async (name: string, args?: Record<string, unknown>) => {
      calls.push([name, args]);
      return answers[name]?.(args) ?? { data: null, error: null };
    },
    from: (table: string) => ({
      select: (columns: string) => {
        const read: RecordedRead = { table, columns, filters: [], limit: null };
        reads.push(read);
        const query = {
          eq: (column: string, value: unknown) => (read.filters.push([column, value]), query),
          limit: (n: number) => ((read.limit = n), query),
          then: (resolve: (answer: Answer) => unknown) => resolve({ data: tables[table] ?? [], error: null }),
        };
        return query;
      },
    }),
  };
  const deps: FacadeDeps = {
    client: client as unknown as SupabaseClient,
    clearStoredSession: async () => {},
    readers: { chatLine: () => null, looks: () => ({}) },
  };
  return { deps, calls, reads };
}

export const answer =
  (data: unknown): (() => Answer) =>
  () => ({ data, error: null });
export const failure =
  (message: string): (() => Answer) =>
  () => ({ data: null, error: { message } });
