// One room's stage against the backend this page was built for: signed in
// with the session the test hands over (window.stageSession), it draws the
// user's room with its people at their desks and its decor from a live decor
// layer. "?desks=" and "?theme=" draw the same decor on another stage;
// "?width=" and "?height=" size it.

import { createClient } from "@supabase/supabase-js";
import { useMemo } from "react";
import { createRoot } from "react-dom/client";
import { backendConfig } from "../../src/client/backendConfig";
import { StagePreview, stageLayout, type StagePerson } from "../../src/Gallery/stagePreview";
import { createBackendFacade } from "../../src/MainWindow/backend/backendFacade";
import { DecorCatalogueSource } from "../../src/MainWindow/decor/catalogueSource";
import { useDecorLayer } from "../../src/MainWindow/decor/useDecorLayer";
import type { AppServices } from "../../src/MainWindow/root/appServices";
import { facadeReaders } from "../../src/MainWindow/root/facadeReaders";
import { ServicesProvider } from "../../src/MainWindow/root/services";
import { DecorDrawing } from "../../src/MainWindow/screens/room/DecorDrawing";
import { decorDrawingView } from "../../src/MainWindow/screens/room/decorDrawingView";
import { settings } from "../../src/platform/settings";
import "../../src/styles/base.css";

declare global {
  interface Window {
    stageSession: { access_token: string; refresh_token: string };
  }
}

interface Room {
  id: string;
  theme: string;
  desks: number;
  starter: boolean;
  people: StagePerson[];
}

const params = new URLSearchParams(location.search);
const { url, key } = backendConfig(settings);
const client = createClient(url, key, { auth: { persistSession: false, autoRefreshToken: false } });
const backend = createBackendFacade({ client, clearStoredSession: async () => {}, readers: facadeReaders });
const services = { backend, decorCatalogue: new DecorCatalogueSource() } as Partial<AppServices> as AppServices;

async function myRoom(): Promise<Room> {
  const { data, error } = await client.auth.setSession(window.stageSession);
  if (error || !data.session) throw error ?? new Error("no session");
  client.realtime.setAuth(data.session.access_token);
  const room = await backend.getMyRoom();
  if (!room) throw new Error("not in a room");
  const { data: rows } = await client.from("rooms").select("started_by, theme").eq("id", room.id);
  const row = (rows?.[0] ?? {}) as { started_by?: string; theme?: string };
  const members = await backend.getRoomMembers();
  return {
    id: room.id,
    theme: params.get("theme") ?? row.theme ?? "greenhouse",
    desks: Number(params.get("desks") ?? room.seatCount),
    starter: row.started_by === data.session.user.id,
    people: [...members]
      .sort((a, b) => Number(b.isMe) - Number(a.isMe))
      .map((m) => ({ key: m.userId, name: m.name ?? "", avatarId: m.avatarId ?? 1 })),
  };
}

function Stage({ room }: { room: Room }) {
  const width = Number(params.get("width") ?? 1280);
  const height = Number(params.get("height") ?? 720);
  const layout = useMemo(() => stageLayout(width, height, room.theme, room.desks), [width, height, room]);
  const layer = useDecorLayer({ roomId: room.id, starter: room.starter, theme: room.theme, floor: layout.floor });
  return (
    <div data-testid="stage" data-load={layer.load} data-desks={room.desks} data-starter={room.starter}>
      <StagePreview
        layout={layout}
        theme={room.theme}
        people={room.people.slice(0, room.desks)}
        placed={layer.placed}
        label={`The room with ${room.desks} desks`}
        decor={(order) => (
          <DecorDrawing
            view={decorDrawingView({
              placed: layer.placed,
              order,
              load: layer.load,
              loadError: layer.loadError,
              notice: layer.notice,
            })}
            onRetry={() => void layer.reload()}
          />
        )}
      />
    </div>
  );
}

const root = createRoot(document.getElementById("root")!);
myRoom().then(
  (room) =>
    root.render(
      <ServicesProvider services={services}>
        <Stage room={room} />
      </ServicesProvider>,
    ),
  (failure: unknown) => root.render(<pre data-testid="stage-failed">{String(failure)}</pre>),
);
