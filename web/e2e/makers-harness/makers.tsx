// The makers against the backend this page was built for, signed in with the
// session the test hands over (window.makersSession), around the user's
// active room: one button per maker (what the gem store's tiles will do),
// and the room's current picture, so a kept room shows.

import { useState } from "react";
import { createRoot } from "react-dom/client";
import { PRODUCTS, type Product } from "../../src/MainWindow/gems/gemProducts";
import { createMakerServices } from "../../src/MainWindow/makers/makerServices";
import type { AppServices } from "../../src/MainWindow/root/appServices";
import { ServicesProvider } from "../../src/MainWindow/root/services";
import { MakerByProduct } from "../../src/MainWindow/screens/makers/MakerByProduct";
import { push } from "../../src/shared/dismissStack";
import { fetchRoomArt, useRoomArt } from "../../src/shared/roomPictures";
import { Button } from "../../src/ui/Button";
import { DismissLayers } from "../../src/ui/layers";
import "../../src/styles/base.css";
import { backend, client, signInToRoom, type HarnessSession } from "../lib/harnessSignIn";

declare global {
  interface Window {
    makersSession: HarnessSession;
  }
}

const makers = createMakerServices(async () => client, backend);

async function signedIn(): Promise<{ services: AppServices; roomId: string }> {
  const { room, snapshots } = await signInToRoom(window.makersSession);
  const services = {
    backend,
    makers,
    snapshots,
  } as Partial<AppServices> as AppServices;
  return { services, roomId: room.id };
}

const fetchArt = (roomId: string) => fetchRoomArt(roomId, client);

function Makers({ roomId }: { roomId: string }) {
  const [open, setOpen] = useState<Product | null>(null);
  const art = useRoomArt(roomId, null, fetchArt);
  return (
    <main data-testid="makers-harness" style={{ display: "grid", gap: 16, padding: 16 }}>
      <div style={{ display: "flex", gap: 8 }}>
        {PRODUCTS.map((product) => (
          <Button key={product} onClick={() => setOpen(product)}>
            {`Make ${product}`}
          </Button>
        ))}
      </div>
      <p data-testid="room-art">{art ? art.id : "theme"}</p>
      {open && (
        <MakerByProduct
          product={open}
          services={makers}
          roomId={roomId}
          onDone={() => setOpen(null)}
          onStartNext={(next) => setOpen(next)}
        />
      )}
    </main>
  );
}

const root = createRoot(document.getElementById("root")!);
signedIn().then(
  ({ services, roomId }) =>
    root.render(
      <ServicesProvider services={services}>
        <DismissLayers push={push}>
          <Makers roomId={roomId} />
        </DismissLayers>
      </ServicesProvider>,
    ),
  (failure: unknown) => root.render(<p role="alert">{String(failure)}</p>),
);
