import { describe, expect, it } from "vitest";
import { makeBuddy } from "../../../testing/factories";
import type { Box } from "../../stage/deskLayout";
import { stageGeometry } from "../../stage/stageGeometry";
import { hideOtherPetsStore, HIDE_OTHER_PETS_KEY } from "../../stage/hideOtherPets";
import { sceneCast, type SeatedPerson } from "./scenePeople";
import {
  overlaps,
  petSize,
  petTagBox,
  petTagText,
  placePets,
  shownPets,
  STAGE_MARGIN,
  type PetPlacement,
} from "./roomPets";

const withPets = (people: SeatedPerson[]) => people.map((p) => ({ ...p, drawnPet: false }));

function place(width: number, height: number, buddies: Parameters<typeof sceneCast>[0]) {
  const stage = stageGeometry(width, height, "greenhouse");
  const cast = sceneCast(buddies, stage);
  const people = withPets(cast.people);
  return {
    cast,
    placements: placePets(shownPets(people, false), {
      width,
      height,
      desks: cast.people.map((p) => p.slot),
      marker: cast.marker?.sprite ?? null,
    }),
  };
}

const inside = (b: Box, w: number, h: number) =>
  b.x >= STAGE_MARGIN - 0.01 &&
  b.y >= STAGE_MARGIN - 0.01 &&
  b.x + b.width <= w - STAGE_MARGIN + 0.01 &&
  b.y + b.height <= h - STAGE_MARGIN + 0.01;

describe("which pets show", () => {
  const at = (m: number) => new Date(Date.UTC(2026, 0, 1, 9, m)).toISOString();
  const people = [
    makeBuddy({ userId: "b", pet: "dog", visitJoinedAt: at(5) }),
    makeBuddy({ userId: "me", isMe: true, pet: "cat", visitJoinedAt: at(9) }),
    makeBuddy({ userId: "a", pet: "hamster", visitJoinedAt: at(5) }),
    makeBuddy({ userId: "c", pet: "dragon", visitJoinedAt: "not a time" }),
    makeBuddy({ userId: "d", pet: null, visitJoinedAt: at(1) }),
    makeBuddy({ userId: "e", pet: "unicorn", visitJoinedAt: at(1) }),
  ].map((buddy) => ({ buddy }));

  it.each([
    { hide: false, ids: ["a", "b", "me", "c"] },
    { hide: true, ids: ["me"] },
  ])("hide others $hide: built-in kinds only, by join time, then id, bad times last", ({ hide, ids }) => {
    expect(shownPets(people, hide).map((p) => p.buddy.userId)).toEqual(ids);
  });
});

describe("the hide-others flag", () => {
  it("reads '1' as on, anything else and a failing storage as off, and tells its listeners", () => {
    const values = new Map<string, string>();
    const storage = {
      getItem: (k: string) => values.get(k) ?? null,
      setItem: (k: string, v: string) => void values.set(k, v),
      removeItem: (k: string) => void values.delete(k),
    };
    const store = hideOtherPetsStore(() => storage);
    let heard = 0;
    store.subscribe(() => heard++);
    expect(store.get()).toBe(false);
    store.set(true);
    expect([values.get(HIDE_OTHER_PETS_KEY), store.get(), heard]).toEqual(["1", true, 1]);
    store.set(false);
    expect([values.get(HIDE_OTHER_PETS_KEY), store.get()]).toEqual(["0", false]);

    const broken = hideOtherPetsStore(() => ({
      getItem: () => {
        throw new Error("denied");
      },
      setItem: () => {
        throw new Error("denied");
      },
      removeItem: () => {},
    }));
    expect(() => broken.set(true)).not.toThrow();
    expect(broken.get()).toBe(false);
  });
});

describe("where pets rest", () => {
  it("keeps two pets of neighbours at the stage edge apart, each inside the stage and clear of every desk", () => {
    // Two desks in a narrow stage: both sit near an edge.
    const { cast, placements } = place(320, 420, [
      makeBuddy({ userId: "me", isMe: true, pet: "cat" }),
      makeBuddy({ userId: "p", pet: "dog" }),
    ]);
    expect(placements).toHaveLength(2);
    const [a, b] = placements as [PetPlacement, PetPlacement];
    expect(overlaps(a.rect, b.rect, 1)).toBe(false);
    for (const p of placements) {
      expect(inside(p.rect, 320, 420)).toBe(true);
      for (const { slot } of cast.people) {
        for (const box of [slot.sprite, slot.plate, slot.bubble]) expect(overlaps(p.rect, box)).toBe(false);
      }
      expect(p.facing).toBe(p.side === "left" ? "right" : "left");
    }
  });

  it("puts a pet beside its desk on the side with more room, feet on the desk's feet line", () => {
    const { cast, placements } = place(1000, 600, [
      makeBuddy({ userId: "me", isMe: true, pet: "cat" }),
      makeBuddy({ userId: "p", pet: "dog" }),
    ]);
    const mine = placements.find((p) => p.userId === "me")!;
    const sprite = cast.people[0]!.slot.sprite;
    expect(mine.floorY).toBeCloseTo(sprite.y + (sprite.height * 334) / 344, 6);
    const size = petSize("cat", sprite.height, 1);
    expect(mine.rect.width).toBeCloseTo(size.width, 6);
    // The picture's box is the whole frame around the visible box.
    expect(mine.image.width).toBeGreaterThan(mine.rect.width);
    expect(mine.image.y + mine.image.height).toBeGreaterThanOrEqual(mine.floorY);
  });

  it("places every pet of a crowded stage, some through the fallback overlapping their desk", () => {
    const buddies = [
      makeBuddy({ userId: "me", isMe: true, pet: "cat" }),
      ...Array.from({ length: 9 }, (_, i) =>
        makeBuddy({ userId: `p${i}`, pet: (["dog", "cat", "hamster", "dragon"] as const)[i % 4] }),
      ),
    ];
    const { cast, placements } = place(260, 360, buddies);
    expect(placements).toHaveLength(10);
    const spriteOf = (id: string) => cast.people.find((p) => p.buddy.userId === id)!.slot.sprite;
    const onDesk = placements.filter((p) => overlaps(p.rect, spriteOf(p.userId)));
    expect(onDesk.length).toBeGreaterThan(0);
    for (const p of onDesk) {
      const smallest = petSize(p.frames, spriteOf(p.userId).height, 0.6);
      expect(p.rect.width).toBeCloseTo(smallest.width, 6);
      expect(inside(p.rect, 260, 360)).toBe(true);
    }
  });

  it("wakes a stuck owner's pet without moving it", () => {
    const buddies = (status: "working" | "needs_hand") => [
      makeBuddy({ userId: "me", isMe: true, pet: "cat" }),
      makeBuddy({ userId: "p", pet: "dog", status }),
    ];
    const before = place(900, 560, buddies("working")).placements.find((p) => p.userId === "p")!;
    const after = place(900, 560, buddies("needs_hand")).placements.find((p) => p.userId === "p")!;
    expect([before.pose, after.pose]).toEqual(["sleep", "sit"]);
    expect(after.rect).toEqual(before.rect);
    expect(after.image).toEqual(before.image);
  });

  it("stands a drawn pet on the cat's frames", () => {
    const stage = stageGeometry(900, 560, "greenhouse");
    const cast = sceneCast([makeBuddy({ userId: "me", isMe: true, pet: "dog" })], stage);
    const [drawn] = placePets(
      cast.people.map((p) => ({ ...p, drawnPet: true })),
      { width: 900, height: 560, desks: cast.people.map((p) => p.slot), marker: null },
    );
    expect([drawn!.pet, drawn!.frames]).toEqual(["dog", "cat"]);
  });
});

describe("pet name tags", () => {
  it.each([
    { name: "  Miso ", kind: "cat" as const, text: "Miso" },
    { name: "", kind: "dog" as const, text: "Dog" },
    { name: null, kind: "dragon" as const, text: "Dragon" },
  ])("$kind named $name reads $text", ({ name, kind, text }) => {
    expect(petTagText(name, kind)).toBe(text);
  });

  const pet = { x: 100, y: 300, width: 40, height: 40 };
  it.each([
    { name: "under the pet", rect: pet, tags: [], y: 342 },
    { name: "no lower than the stage's foot", rect: { ...pet, y: 390 }, tags: [], y: 386 },
    {
      name: "over the pet when a person's tag is under it",
      rect: pet,
      tags: [{ x: 90, y: 340, width: 80, height: 20 }],
      y: 286,
    },
    {
      name: "none when both places cover a person's tag",
      rect: pet,
      tags: [
        { x: 90, y: 340, width: 80, height: 20 },
        { x: 90, y: 280, width: 80, height: 10 },
      ],
      y: null,
    },
    { name: "never above the stage", rect: { ...pet, y: 6 }, tags: [{ x: 90, y: 40, width: 80, height: 20 }], y: null },
  ])("$name", ({ rect, tags, y }) => {
    const box = petTagBox("Miso", rect, 400, tags);
    expect(box?.y ?? null).toBe(y);
    if (box) expect([box.width, box.height, box.x + box.width / 2]).toEqual([30, 12, 120]);
  });
});
