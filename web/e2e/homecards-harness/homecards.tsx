// The cowork-again prompt and the home cards on the real root, engine and
// services, against the backend this page was built for, until the room
// and home pages place them. "Pick a pet" and "See all" are counted in
// window.homeCardsAsked.

import { createRoot } from "react-dom/client";
import { MainWindowRoot } from "../../src/MainWindow/MainWindow";
import { appServices } from "../../src/MainWindow/root/appServices";
import { ServicesProvider } from "../../src/MainWindow/root/services";
import { CoworkAgainPrompt } from "../../src/MainWindow/screens/homeCards/CoworkAgain";
import {
  DoneTodayCard,
  InviteFriendCard,
  PetPrompt,
  RecentlyCard,
} from "../../src/MainWindow/screens/homeCards/HomeCards";
import { useSnapshotSlice } from "../../src/shared/snapshotSlice";
import type { ViewSnapshot } from "../../src/shared/snapshot";
import "../../src/styles/base.css";

declare global {
  interface Window {
    homeCardsAsked: string[];
  }
}
window.homeCardsAsked = [];

const slice = (s: ViewSnapshot) => ({
  userId: s.me?.userId ?? null,
  room: s.room ? { id: s.room.id, name: s.room.name } : null,
  rooms: s.rooms ?? [],
  me: (s.buddies ?? []).find((b) => b.isMe) ?? null,
  done: s.doneToday ?? [],
});

function Cards() {
  const s = useSnapshotSlice(slice, (a, b) => JSON.stringify(a) === JSON.stringify(b));
  return (
    <main style={{ position: "fixed", inset: 0, overflow: "auto", padding: 24, background: "var(--canvas)" }}>
      <div data-testid="cards" style={{ width: 380, display: "flex", flexDirection: "column", gap: 16 }}>
        {s.room && <CoworkAgainPrompt room={s.room} rooms={s.rooms} />}
        {s.userId && s.me && (
          <PetPrompt userId={s.userId} hasPet={!!s.me.pet} onPickPet={() => window.homeCardsAsked.push("pet")} />
        )}
        <InviteFriendCard referral={{ joinedCount: 2, gemsEarned: 200, faces: [] }} />
        {s.room && <RecentlyCard onSeeAll={() => window.homeCardsAsked.push("history")} />}
        <DoneTodayCard lines={s.done} roomOpen={s.room !== null} />
      </div>
    </main>
  );
}

const services = appServices();
createRoot(document.getElementById("root")!).render(
  <ServicesProvider services={services}>
    <MainWindowRoot renderFrame={() => <Cards />} />
  </ServicesProvider>,
);
