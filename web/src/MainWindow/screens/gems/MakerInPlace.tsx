// A maker opened from a gem page: in the room on screen, Done back to the
// page's home, and the next product's maker in its place.

import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import type { Product } from "../../gems/gemProducts";
import { useServices } from "../../root/services";
import { MakerByProduct } from "../makers/MakerByProduct";

export interface MakerInPlaceProps {
  product: Product;
  onDone(): void;
  onStartNext(product: Product): void;
  onGetGems?: () => void;
  onOpenRoom?: (roomId: string) => void;
}

export function MakerInPlace({ product, onDone, onStartNext, onGetGems, onOpenRoom }: MakerInPlaceProps) {
  const { makers } = useServices();
  const roomId = useSnapshotSlice((s) => s.room?.id ?? null);
  return (
    <MakerByProduct
      product={product}
      services={makers}
      roomId={roomId}
      onDone={onDone}
      onGetGems={onGetGems}
      onStartNext={onStartNext}
      onOpenRoom={roomId && onOpenRoom ? () => onOpenRoom(roomId) : undefined}
    />
  );
}
