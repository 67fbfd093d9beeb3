// The makers against the backend this page was built for, signed in with the
// session the test hands over (window.makersSession), around the user's
// active room: one button per maker (what the gem store's tiles will do),
// and the room's current picture, so a kept room shows.

import { createClient } from "@supabase/supabase-js";
import { useState } from "react";
import { createRoot } from "react-dom/client";
import { backendConfig } from "../../src/client/backendConfig";
import { createBackendFacade } from "../../src/MainWindow/backend/backendFacade";
import { PRODUCTS, type Product } from "../../src/MainWindow/gems/gemProducts";
import { createMakerServices } from "../../src/MainWindow/makers/makerServices";
import type { AppServices } from "../../src/MainWindow/root/appServices";
import { facadeReaders } from "../../src/MainWindow/root/facadeReaders";
import { ServicesProvider } from "../../src/MainWindow/root/services";
import { MakerByProduct } from "../../src/MainWindow/screens/makers/MakerByProduct";
import { push } from "../../src/shared/dismissStack";
import { fetchRoomArt, useRoomArt } from "../../src/shared/roomPictures";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "../../src/shared/snapshot";
import { settings } from "../../src/platform/settings";
import { Button } from "../../src/ui/Button";
import { DismissLayers } from "../../src/ui/layers";
import "../../src/styles/base.css";

declare global {
  interface Window {
    makersSession: { access_token: string; refresh_token: string };
  }
}

const { url, key } = backendConfig(settings);
const client = createClient(url, key, { auth: { persistSession: false, autoRefreshToken: false } });
const backend = createBackendFacade({ client, clearStoredSession: async () => {}, readers: facadeReaders });
const makers = createMakerServices(async () => client, backend);

async function signedIn(): Promise<{ services: AppServices; roomId: string }> {
  const { data, error } = await client.auth.setSession(window.makersSession);
  if (error || !data.session) throw error ?? new Error("no session");
  const [me, rooms] = await Promise.all([backend.getMe(), backend.getMyRooms()]);
  const active = rooms.find((r) => r.active) ?? rooms[0];
  if (!active) throw new Error("in no room");
  const snapshot: ViewSnapshot = {
    ...DEFAULT_SNAPSHOT,
    me: { userId: data.session.user.id, name: me?.name ?? "", avatarId: 1, look: null },
    room: { id: active.id, name: active.name, seatCount: 5, theme: active.theme },
    rooms,
  };
  const services = {
    backend,
    makers,
    snapshots: { current: () => snapshot, subscribe: () => () => {}, send: () => {} },
  } as Partial<AppServices> as AppServices;
  return { services, roomId: active.id };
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
