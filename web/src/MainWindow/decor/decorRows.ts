// The room's placed decor as the listing procedures answer it. A backend
// that predates drawn items answers through the older listing, whose rows
// carry neither a drawn item nor a scale.

import { failureText } from "../../shared/backendErrors";

export interface PlacedDecorRow {
  id: string;
  room_id: string;
  /** Catalogue key; null for a drawn item. */
  item_key: string | null;
  /** Drawn item id; null for a catalogue thing. */
  custom_item_id: string | null;
  x: number;
  y: number;
  /** Stacking order. */
  z: number;
  /** Drawn items only; 1 when not stored. */
  scale: number;
  placed_by: string | null;
  placed_at: string;
}

const MISSING_PROCEDURE = [/Could not find the function/, /PGRST202/, /42883/, /function[\s\S]*does not exist/];

/** Whether a failure says the backend has no such procedure. */
export function isMissingProcedure(failure: unknown): boolean {
  const code = failure !== null && typeof failure === "object" ? (failure as { code?: unknown }).code : undefined;
  const text = `${failureText(failure)} ${typeof code === "string" ? code : ""}`;
  return MISSING_PROCEDURE.some((pattern) => pattern.test(text));
}

const finite = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);
const textOrNull = (v: unknown) => (typeof v === "string" ? v : null);

function readRow(raw: unknown, roomId: string, older: boolean): PlacedDecorRow | null {
  if (raw === null || typeof raw !== "object") return null;
  const r = raw as Record<string, unknown>;
  if (typeof r.id !== "string" || !finite(r.x) || !finite(r.y)) return null;
  return {
    id: r.id,
    room_id: roomId,
    item_key: textOrNull(r.item_key),
    custom_item_id: older ? null : textOrNull(r.custom_item_id),
    x: r.x,
    y: r.y,
    z: finite(r.z) ? r.z : 0,
    scale: !older && finite(r.scale) && r.scale > 0 ? r.scale : 1,
    placed_by: textOrNull(r.placed_by),
    placed_at: typeof r.placed_at === "string" ? r.placed_at : new Date(0).toISOString(),
  };
}

/**
 * A listing's rows with the room id added; rows of the older listing have
 * no drawn item and scale 1. Rows without an id or a position are dropped.
 */
export function placedDecorRows(answer: unknown, roomId: string, older: boolean = false): PlacedDecorRow[] {
  if (!Array.isArray(answer)) return [];
  return answer.map((raw) => readRow(raw, roomId, older)).filter((row): row is PlacedDecorRow => row !== null);
}
