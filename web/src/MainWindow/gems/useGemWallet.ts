// A screen's wallet: the page's shared balance, the product costs (built-in
// until the backend's are read, fetched once per screen), and the screen's own
// error line after a failed balance fetch, which the next success clears.

import { useCallback, useEffect, useRef, useState } from "react";
import type { MakerServices } from "../makers/makerServices";
import { setGemBalance, useGemBalance, type GemBalance } from "./gemBalance";
import { BUILT_IN_PRODUCTS, type GemProduct, type Product } from "./gemProducts";

export const WALLET_ERROR = "Your gems didn't load. Try again.";

export interface GemWallet {
  balance: GemBalance | null;
  setBalance(next: GemBalance): void;
  products: Record<Product, GemProduct>;
  error: string | null;
  refresh(): Promise<void>;
}

export function useGemWallet(gems: MakerServices["gems"]): GemWallet {
  const balance = useGemBalance();
  const [products, setProducts] = useState<Record<Product, GemProduct>>(BUILT_IN_PRODUCTS);
  const [error, setError] = useState<string | null>(null);
  const live = useRef(true);

  const refresh = useCallback(async () => {
    try {
      const next = await gems.balance();
      setGemBalance(next);
      if (live.current) setError(null);
    } catch {
      // The last balance stays on screen.
      if (live.current) setError(WALLET_ERROR);
    }
  }, [gems]);

  useEffect(() => {
    live.current = true;
    void refresh();
    void gems.products().then(
      (read) => live.current && setProducts(read),
      () => {},
    );
    return () => {
      live.current = false;
    };
  }, [gems, refresh]);

  return { balance, setBalance: setGemBalance, products, error, refresh };
}
