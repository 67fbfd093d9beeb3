// The invite chooser's rows and where it sits: under the element marked as
// the invite anchor, right-aligned with it.

export type ChooserRow = "room" | "friend";

/** "Cowork now" leads while someone else is in the room; friend invites switched off leave only it. */
export function chooserRows(friendInvites: boolean, others: number): ChooserRow[] {
  if (!friendInvites) return ["room"];
  return others > 0 ? ["room", "friend"] : ["friend", "room"];
}

export interface AnchorRect {
  bottom: number;
  right: number;
}

export function chooserPlace(anchor: AnchorRect | null, windowWidth: number): { top: number; right: number } | null {
  if (!anchor) return null;
  return { top: anchor.bottom + 6, right: Math.max(8, windowWidth - anchor.right) };
}
