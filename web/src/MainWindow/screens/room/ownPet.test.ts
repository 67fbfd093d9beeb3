import { describe, expect, it } from "vitest";
import {
  findPath,
  idlePlan,
  initialPetState,
  isFree,
  lineClear,
  petReducer,
  type OwnPetEvent,
  type OwnPetLayout,
  type OwnPetMode,
  type OwnPetState,
} from "./ownPet";
import { OwnPetDriver, type PetClock } from "./ownPetDriver";

// A floor 600 wide from the wall at 200 to the front at 400; the owner's
// desk stands in the middle of it, the pet rests left of it.
const DESK = { x: 170, y: 240, width: 60, height: 80 };
function layout(patch: Partial<OwnPetLayout> = {}): OwnPetLayout {
  return {
    pet: "dog",
    flies: false,
    wallY: 200,
    frontY: 400,
    width: 600,
    rest: { x: 100, y: 300 },
    restFacing: 1,
    personX: 200,
    scale: 0.3,
    boxW: 48,
    boxH: 44,
    bottomPx: 43,
    art: { left: 2, right: 2, top: 2 },
    blocked: [DESK],
    tol: 0,
    soft: [],
    ...patch,
  };
}

const state = (mode: OwnPetMode, patch: Partial<OwnPetState> = {}): OwnPetState => ({
  ...initialPetState(layout(), false),
  mode,
  ...patch,
});

describe("the own pet's events", () => {
  const ctx = { layout: layout(), reducedMotion: false };
  const cat = { layout: layout({ pet: "cat" }), reducedMotion: false };
  const still = { layout: layout({ pet: "cat" }), reducedMotion: true };
  const far = { type: "floor", to: { x: 500, y: 300 } } as const;
  it.each<{
    name: string;
    from: OwnPetState;
    event: OwnPetEvent;
    ctx?: typeof ctx;
    mode: OwnPetMode;
    seq: number;
    tapSeq?: number;
    sleepy?: boolean;
  }>([
    {
      name: "tap on a sleeping cat stretches",
      from: state("sleep"),
      event: { type: "tap" },
      ctx: cat,
      mode: "stretch",
      seq: 1,
      tapSeq: 1,
    },
    {
      name: "tap on a sleeping dog sits up",
      from: state("sleep"),
      event: { type: "tap" },
      mode: "sit",
      seq: 1,
      tapSeq: 1,
    },
    {
      name: "tap on a sleeping cat under reduced motion sits up",
      from: state("sleep"),
      event: { type: "tap" },
      ctx: still,
      mode: "sit",
      seq: 1,
    },
    {
      name: "tap on a sitting pet hops",
      from: state("sit", { sleepy: true }),
      event: { type: "tap" },
      mode: "hop",
      seq: 1,
      tapSeq: 1,
      sleepy: false,
    },
    {
      name: "tap under reduced motion never hops",
      from: state("sit"),
      event: { type: "tap" },
      ctx: still,
      mode: "sit",
      seq: 0,
      tapSeq: 1,
    },
    {
      name: "tap while stretching only counts",
      from: state("stretch"),
      event: { type: "tap" },
      mode: "stretch",
      seq: 0,
      tapSeq: 1,
    },
    {
      name: "tap while away is ignored",
      from: state("sleep", { away: true }),
      event: { type: "tap" },
      mode: "sleep",
      seq: 0,
      tapSeq: 0,
    },
    {
      name: "stop only stops a walk",
      from: state("look"),
      event: { type: "stop", at: { x: 1, y: 1 } },
      mode: "look",
      seq: 0,
    },
    {
      name: "stop a sleepy walker: asleep",
      from: state("walk", { sleepy: true }),
      event: { type: "stop", at: { x: 1, y: 1 } },
      mode: "sleep",
      seq: 1,
    },
    { name: "floor while asleep sits up", from: state("sleep"), event: far, mode: "sit", seq: 1, tapSeq: 1 },
    {
      name: "floor while stretching only counts",
      from: state("stretch", { sleepy: true }),
      event: far,
      mode: "stretch",
      seq: 0,
      tapSeq: 1,
      sleepy: false,
    },
    { name: "floor while sitting walks", from: state("sit"), event: far, mode: "walk", seq: 1, tapSeq: 1 },
    {
      name: "floor while away is ignored",
      from: state("sit", { away: true }),
      event: far,
      mode: "sit",
      seq: 0,
      tapSeq: 0,
    },
    {
      name: "floor under a pixel away only counts",
      from: state("sit"),
      event: { type: "floor", to: { x: 100.5, y: 300 } },
      mode: "sit",
      seq: 0,
      tapSeq: 1,
    },
    {
      name: "plan while walking is ignored",
      from: state("walk"),
      event: { type: "plan", plan: { kind: "hop" } },
      mode: "walk",
      seq: 0,
    },
    {
      name: "plan for a sleepy sitter puts it to sleep",
      from: state("sit", { sleepy: true }),
      event: { type: "plan", plan: { kind: "hop" } },
      mode: "sleep",
      seq: 1,
    },
    {
      name: "plan look",
      from: state("sit"),
      event: { type: "plan", plan: { kind: "look", looks: 2 } },
      mode: "look",
      seq: 1,
    },
    {
      name: "plan under reduced motion is ignored",
      from: state("sit"),
      event: { type: "plan", plan: { kind: "hop" } },
      ctx: still,
      mode: "sit",
      seq: 0,
    },
    { name: "settle a hop: sits", from: state("hop"), event: { type: "settle" }, mode: "sit", seq: 1 },
    {
      name: "settle a sleepy look: asleep",
      from: state("look", { sleepy: true }),
      event: { type: "settle" },
      mode: "sleep",
      seq: 1,
    },
    {
      name: "settle while sitting changes nothing",
      from: state("sit"),
      event: { type: "settle" },
      mode: "sit",
      seq: 0,
    },
    {
      name: "sleepy while sitting dozes off",
      from: state("sit"),
      event: { type: "sleepy" },
      mode: "sleep",
      seq: 1,
      sleepy: true,
    },
    {
      name: "sleepy while walking only marks it",
      from: state("walk"),
      event: { type: "sleepy" },
      mode: "walk",
      seq: 0,
      sleepy: true,
    },
    {
      name: "back from away sits up",
      from: state("sleep", { away: true }),
      event: { type: "away", on: false },
      mode: "sit",
      seq: 1,
      tapSeq: 1,
    },
    {
      name: "reset keeps a sleeper asleep",
      from: state("sleep"),
      event: { type: "reset", at: { x: 9, y: 9 }, facing: -1 },
      mode: "sleep",
      seq: 1,
    },
    {
      name: "reset stops a walk",
      from: state("walk", { queue: [{ x: 1, y: 1 }] }),
      event: { type: "reset", at: { x: 9, y: 9 }, facing: -1 },
      mode: "sit",
      seq: 1,
    },
  ])("$name", ({ from, event, ctx: given, mode, seq, tapSeq, sleepy }) => {
    const next = petReducer(from, event, given ?? ctx);
    expect(next.mode).toBe(mode);
    expect(next.seq).toBe(seq);
    if (tapSeq !== undefined) expect(next.tapSeq).toBe(tapSeq);
    if (sleepy !== undefined) expect(next.sleepy).toBe(sleepy);
  });

  it("turns on the first leg, lifts a flyer and lands it on a single leg", () => {
    const flyer = { layout: layout({ pet: "dragon", flies: true }), reducedMotion: false };
    const from = { ...state("sit", { flies: true }), facing: -1 as const };
    const next = petReducer(from, { type: "floor", to: { x: 100, y: 380 } }, flyer);
    expect([next.turnMs, next.liftMs, next.landMs]).toEqual([0, 220, 220]);
    const right = petReducer(from, { type: "floor", to: { x: 130, y: 300 } }, flyer);
    expect([right.facing, right.turnMs, right.walkMs]).toEqual([1, 160, 250]);
    const calm = petReducer(from, { type: "floor", to: { x: 130, y: 300 } }, { ...flyer, reducedMotion: true });
    expect([calm.turnMs, calm.liftMs, calm.landMs, calm.walkMs]).toEqual([0, 0, 0, 240]);
  });

  it("faces home toward the owner and away flags clear the route", () => {
    expect(petReducer(state("sit", { x: 300 }), { type: "faceHome" }, ctx).facing).toBe(-1);
    expect(petReducer(state("sit", { x: 200, facing: -1 }), { type: "faceHome" }, ctx).facing).toBe(1);
    const away = petReducer(state("walk", { queue: [{ x: 1, y: 1 }] }), { type: "away", on: true }, ctx);
    expect([away.away, away.queue]).toEqual([true, []]);
  });
});

describe("paths on the floor", () => {
  const l = layout();
  const walkable = (from: { x: number; y: number }, route: { x: number; y: number }[]) => {
    let at = from;
    for (const p of route) {
      expect(lineClear(l, at, p)).toBe(true);
      at = p;
    }
  };

  it("goes straight when nothing is in the way", () => {
    expect(findPath(l, { x: 100, y: 300 }, { x: 120, y: 380 })).toEqual([{ x: 120, y: 380 }]);
  });

  it("walks round a desk to a point behind it", () => {
    const from = { x: 100, y: 300 };
    const to = { x: 300, y: 300 };
    expect(lineClear(l, from, to)).toBe(false);
    const route = findPath(l, from, to)!;
    expect(route.length).toBeGreaterThan(1);
    expect(route[route.length - 1]).toEqual(to);
    walkable(from, route);
  });

  it("sends a click on a person to the nearest free cell it can reach", () => {
    const from = { x: 100, y: 300 };
    const route = findPath(l, from, { x: 200, y: 300 })!;
    const end = route[route.length - 1]!;
    expect(isFree(l, end, 2, true)).toBe(true);
    // Next to the desk, not somewhere far.
    expect(Math.hypot(end.x - 200, end.y - 300)).toBeLessThan(80);
    walkable(from, route);
  });

  it("has no path when no free spot can be reached", () => {
    const boxed = layout({ blocked: [{ x: 0, y: 0, width: 600, height: 600 }] });
    expect(findPath(boxed, { x: 100, y: 300 }, { x: 400, y: 300 })).toBeNull();
  });
});

describe("what an idle pet does", () => {
  const seeded = (...values: number[]) => {
    let i = 0;
    return () => values[i++ % values.length]!;
  };
  it.each([
    { name: "look once", r: [0.5, 0.2], kind: "dog" as const, plan: { kind: "look", looks: 1 } },
    { name: "look twice", r: [0.6, 0.7], kind: "dog" as const, plan: { kind: "look", looks: 2 } },
    { name: "a dog hops", r: [0.7], kind: "dog" as const, plan: { kind: "hop" } },
    { name: "a cat stretches instead", r: [0.7], kind: "cat" as const, plan: { kind: "stretch" } },
    { name: "sleep", r: [0.85], kind: "dog" as const, plan: { kind: "sleep" } },
  ])("$name", ({ r, kind, plan }) => {
    expect(idlePlan(layout({ pet: kind }), { x: 100, y: 300 }, seeded(...r))).toEqual(plan);
  });

  it("wanders to a free point at least 40 px away", () => {
    const plan = idlePlan(layout(), { x: 100, y: 300 }, seeded(0.1, 0.9, 0.9));
    expect(plan.kind).toBe("walk");
    if (plan.kind !== "walk") return;
    const end = plan.route[plan.route.length - 1]!;
    expect(Math.hypot(end.x - 100, end.y - 300)).toBeGreaterThanOrEqual(40);
  });

  it("goes home when no try finds a point, and looks round instead when there is no way", () => {
    // Every try picks the floor's top left corner, where the pet already stands: the route goes to the rest point.
    const first = (r: number) => {
      let used = false;
      return () => (used ? 0 : ((used = true), r));
    };
    const away = idlePlan(layout(), { x: 35.6, y: 200 }, first(0.1));
    expect(away.kind === "walk" && away.route[away.route.length - 1]).toEqual({ x: 100, y: 300 });
    const boxed = layout({ blocked: [{ x: 0, y: 0, width: 600, height: 600 }] });
    expect(idlePlan(boxed, { x: 100, y: 300 }, seeded(0.1, 0.9, 0.3)).kind).toBe("look");
  });
});

/** A clock whose timers run only when told to. */
function fakeClock(random = () => 0.5) {
  let now = 0;
  let id = 0;
  const timers = new Map<number, { at: number; run: () => void }>();
  const clock: PetClock & { advance(ms: number): void } = {
    now: () => now,
    random,
    setTimeout(run, ms) {
      timers.set(++id, { at: now + ms, run });
      return id;
    },
    clearTimeout(handle) {
      timers.delete(handle as number);
    },
    advance(ms) {
      const end = now + ms;
      for (;;) {
        const due = [...timers.entries()].filter(([, t]) => t.at <= end).sort((a, b) => a[1].at - b[1].at)[0];
        if (!due) break;
        timers.delete(due[0]);
        now = due[1].at;
        due[1].run();
      }
      now = end;
    },
  };
  return clock;
}

describe("the own pet over time", () => {
  it("dozes off 45 s after the last interaction", () => {
    const clock = fakeClock();
    const pet = new OwnPetDriver(layout(), false, true, clock);
    clock.advance(30_000);
    pet.tap();
    clock.advance(44_000);
    expect(pet.snapshot().state.mode).toBe("sit");
    clock.advance(1_000);
    expect(pet.snapshot().state.mode).toBe("sleep");
  });

  it("settles a walking pet where its leg ends when the page hides, and stays put while hidden", () => {
    const clock = fakeClock();
    const pet = new OwnPetDriver(layout(), false, false, clock);
    pet.floor({ x: 120, y: 390 });
    expect(pet.snapshot().state.mode).toBe("walk");
    clock.advance(100);
    pet.setVisible(false);
    const { state } = pet.snapshot();
    expect([state.mode, state.x, state.y]).toEqual(["sit", 120, 390]);
    clock.advance(10 * 60_000);
    expect(pet.snapshot().state.mode).toBe("sit");
  });

  it("never wanders or hops under reduced motion, and moves by a fade of 240 ms", () => {
    const clock = fakeClock(() => 0.1);
    const pet = new OwnPetDriver(layout(), false, true, clock);
    const modes = new Set<string>();
    pet.subscribe(() => modes.add(pet.snapshot().state.mode));
    for (let i = 0; i < 40; i++) {
      clock.advance(30_000);
      pet.tap();
    }
    expect([...modes].filter((m) => m === "walk" || m === "hop")).toEqual([]);
    pet.floor({ x: 120, y: 390 });
    expect(pet.snapshot().state.walkMs).toBe(240);
    clock.advance(240);
    expect(pet.snapshot().state.mode).toBe("sit");
  });

  it("walks every leg of a route round the desk and ends there facing its owner", () => {
    const clock = fakeClock();
    const pet = new OwnPetDriver(layout(), false, false, clock);
    pet.floor({ x: 300, y: 300 });
    const legs = pet.snapshot().state.queue.length + 1;
    expect(legs).toBeGreaterThan(1);
    clock.advance(5_000);
    const { state } = pet.snapshot();
    expect([state.mode, state.x, state.y, state.facing]).toEqual(["sit", 300, 300, -1]);
    pet.dispose();
  });

  it("wanders off after an idle pause of 8 to 20 s", () => {
    const clock = fakeClock(() => 0.1);
    const pet = new OwnPetDriver(layout(), false, false, clock);
    clock.advance(8_000 + 0.1 * 12_000 - 1);
    expect(pet.snapshot().state.mode).toBe("sit");
    clock.advance(1);
    expect(pet.snapshot().state.mode).toBe("walk");
    pet.dispose();
  });

  it("goes back to its rest point when the scene lays itself out again", () => {
    const clock = fakeClock();
    const pet = new OwnPetDriver(layout(), false, false, clock);
    pet.floor({ x: 120, y: 390 });
    pet.setLayout(layout({ rest: { x: 60, y: 320 }, restFacing: -1 }));
    const { state } = pet.snapshot();
    expect([state.mode, state.x, state.y, state.facing]).toEqual(["sit", 60, 320, -1]);
  });

  it("sleeps while its owner is away and sits up when they are back", () => {
    const clock = fakeClock();
    const pet = new OwnPetDriver(layout(), true, false, clock);
    expect(pet.snapshot().state.mode).toBe("sleep");
    clock.advance(60_000);
    pet.tap();
    expect(pet.snapshot().state.mode).toBe("sleep");
    pet.setAway(false);
    expect(pet.snapshot().state.mode).toBe("sit");
  });
});
