/** Joins the class names that are set: `cx("ui-button", busy && "is-busy", className)`. */
export function cx(...names: ReadonlyArray<string | false | null | undefined>): string {
  return names.filter(Boolean).join(" ");
}
