// Pets and paper balls in the room scene, with fixture people. Balls come
// as plays from others a moment after the scene shows; the aim is the
// user's own figure pressed and pulled by the sheet itself.

import { useEffect, useRef, useState } from "react";
import type { Buddy, PlayEntry } from "../../shared/snapshot";
import { hideOtherPetsStore } from "../../MainWindow/stage/hideOtherPets";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";
import { me, member, Scene } from "./RoomSceneSheet";

const joined = (minutesAgo: number) => new Date(Date.now() - minutesAgo * 60_000).toISOString();

const PETS: Buddy[] = [
  me({ pet: "cat", petName: "Miso", visitJoinedAt: joined(50) }),
  member(0, {
    status: "needs_hand",
    text: "Flaky upload test",
    pet: "dog",
    petName: "Biscuit",
    visitJoinedAt: joined(40),
  }),
  member(1, {
    status: "celebrating",
    text: "Shipped onboarding",
    pet: "hamster",
    petName: null,
    visitJoinedAt: joined(30),
  }),
  member(2, { pet: "dragon", petName: "Ember", visitJoinedAt: joined(20) }),
  member(3, { status: "away", text: "Lunch", visitJoinedAt: joined(10) }),
];

const CROWDED: Buddy[] = [
  me({ pet: "cat", petName: "Miso" }),
  ...[5, 6, 7, 8, 0, 1, 2, 3].map((i) => member(i, { pet: (["dog", "cat", "hamster", "dragon"] as const)[i % 4] })),
];

const alwaysHidden = hideOtherPetsStore(() => ({
  getItem: () => "1",
  setItem: () => {},
  removeItem: () => {},
}));

/** The scene, then balls thrown by others: a hit on Maya's desk and two misses on the floor. */
function WithBalls() {
  const [plays, setPlays] = useState<PlayEntry[]>([]);
  useEffect(() => {
    const at = Date.now();
    const first = setTimeout(() => setPlays([{ id: 1, kind: "poke", from: "u-2", to: "u-1", outcome: null, at }]), 300);
    const second = setTimeout(
      () =>
        setPlays((p) => [
          ...p,
          { id: 2, kind: "ball", from: "u-2", to: "u-0", outcome: "hit", at },
          { id: 3, kind: "ball", from: "u-1", to: null, outcome: "miss", at, land: { x: 0.3, y: 0.05 } },
          { id: 4, kind: "ball", from: "u-0", to: null, outcome: "miss", at, land: { x: 0.8, y: 0.9 } },
        ]),
      600,
    );
    return () => {
      clearTimeout(first);
      clearTimeout(second);
    };
  }, []);
  return <Scene roomName="Paper Chase" buddies={PETS} plays={plays} />;
}

/** The scene with the user's own figure pressed and pulled down and to the left, away from Maya. */
function Aiming() {
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const timer = setTimeout(() => {
      const figure = box.current?.querySelector<HTMLElement>(".scene-person.is-me");
      const target = box.current?.querySelector<HTMLElement>('.scene-person[data-user="u-0"]');
      if (!figure || !target) return;
      const from = figure.getBoundingClientRect();
      const to = target.getBoundingClientRect();
      const x = from.x + from.width * 0.17;
      const y = from.y + from.height * 0.6;
      figure.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true, button: 0, clientX: x, clientY: y }));
      // Pulled away from Maya, so the throw goes her way.
      const dx = to.x + to.width / 2 - x;
      const dy = to.y + to.height * 0.2 - y;
      const k = 60 / Math.hypot(dx, dy);
      window.dispatchEvent(new PointerEvent("pointermove", { clientX: x - dx * k, clientY: y - dy * k }));
    }, 300);
    return () => clearTimeout(timer);
  }, []);
  return (
    <div ref={box}>
      <Scene roomName="Paper Trail" buddies={PETS.slice(0, 3)} />
    </div>
  );
}

export function RoomPetsSheet() {
  return (
    <Sheet
      id="room-pets"
      title="Room pets and paper balls"
      intro="Pets beside their owners' desks with their name tags, the user's own pet on the floor, the ball in the user's hand, the aim, and balls resting on desks and on the floor."
    >
      <Group title="Pets">
        <Specimens columns={2}>
          <Specimen wide label="Asleep by working owners, sitting up by the stuck and the celebrating">
            <Scene roomName="Pet Corner" buddies={PETS} />
          </Specimen>
          <Specimen wide label="Other people's pets hidden: only the user's cat">
            <Scene roomName="Quiet Corner" buddies={PETS} hideOtherPets={alwaysHidden} />
          </Specimen>
          <Specimen wide label="A crowded stage: every pet placed, some partly in front of their desk">
            <Scene roomName="Full House" buddies={CROWDED} theme="sky_cafe" width={520} height={600} />
          </Specimen>
          <Specimen wide label="The user away: their pet sleeps">
            <Scene
              roomName="Nap Time"
              buddies={[me({ pet: "dog", petName: "Rex", status: "away", text: "Back soon" }), ...PETS.slice(1, 3)]}
              theme="tatami"
            />
          </Specimen>
        </Specimens>
      </Group>
      <Group title="Paper balls">
        <Specimens columns={2}>
          <Specimen wide label="Aiming: the arc, the pulled ball and the locked person">
            <Aiming />
          </Specimen>
          <Specimen wide label="Balls from others: one resting on a desk, two on the floor">
            <WithBalls />
          </Specimen>
        </Specimens>
      </Group>
    </Sheet>
  );
}
