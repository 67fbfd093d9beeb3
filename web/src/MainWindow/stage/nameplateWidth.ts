// How wide a name plate needs to be, estimated from character counts so a
// stage can lay out plates before any text is measured.

const present = (text: string | null | undefined): text is string => typeof text === "string" && text !== "";
const length = (text: string) => [...text].length;

/** fontPx is the plate font size for the plate's width; the result never exceeds maxWidth. */
export function nameplateWidth(
  name: string,
  time: string | null | undefined,
  profession: string | null | undefined,
  fontPx: number,
  maxWidth: number,
): number {
  const timePart = present(time) ? fontPx * 0.95 + 3 : 0;
  const line1 = length(name) * fontPx * 0.62 + (present(time) ? length(time) * fontPx * 0.58 + 4 + timePart : 0);
  const line2 = present(profession) ? length(profession) * fontPx * 0.86 * 0.55 : 0;
  return Math.min(maxWidth, Math.ceil(Math.max(line1, line2) + 23));
}
