// What each maker costs in gems: the built-in table, used until the
// backend's gem_products rows are read and whenever they cannot be.

export const PRODUCTS = ["character", "pet", "room", "item"] as const;
export type Product = (typeof PRODUCTS)[number];

export interface GemProduct {
  product: Product;
  label: string;
  cost: number;
  redrawCost: number;
  maxRedraws: number;
}

export const BUILT_IN_PRODUCTS: Readonly<Record<Product, GemProduct>> = {
  character: { product: "character", label: "Character", cost: 100, redrawCost: 25, maxRedraws: 3 },
  pet: { product: "pet", label: "Pet", cost: 80, redrawCost: 25, maxRedraws: 3 },
  room: { product: "room", label: "Room", cost: 60, redrawCost: 25, maxRedraws: 3 },
  item: { product: "item", label: "Item", cost: 20, redrawCost: 10, maxRedraws: 3 },
};

/** The gem store is on unless the build's switch reads "false". */
export function gemStoreOn(flag: string | undefined = import.meta.env.VITE_GEM_STORE as string | undefined): boolean {
  return flag !== "false";
}

/**
 * The built-in table with the backend's rows laid over it: rows of the four
 * known products replace their costs (the label stays ours); other rows, and
 * figures that are not numbers, are ignored.
 */
export function mergeGemProducts(rows: readonly Record<string, unknown>[]): Record<Product, GemProduct> {
  const out = { ...BUILT_IN_PRODUCTS } as Record<Product, GemProduct>;
  const count = (v: unknown, fallback: number) => {
    const n = typeof v === "number" ? v : Number(v);
    return v !== null && v !== "" && Number.isFinite(n) ? Math.trunc(n) : fallback;
  };
  for (const row of rows) {
    const product = row.product;
    if (typeof product !== "string" || !(PRODUCTS as readonly string[]).includes(product)) continue;
    const known = BUILT_IN_PRODUCTS[product as Product];
    out[known.product] = {
      product: known.product,
      label: known.label,
      cost: count(row.cost, known.cost),
      redrawCost: count(row.redraw_cost, known.redrawCost),
      maxRedraws: count(row.max_redraws, known.maxRedraws),
    };
  }
  return out;
}
