import { act, cleanup, render } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { fakeFacade } from "../../testing/fakeFacade";
import { testServices, testSnapshots } from "../../testing/renderScreen";
import { ServicesProvider } from "../root/services";
import { builtInCatalogue } from "./builtInCatalogue";
import { DecorCatalogueSource } from "./catalogueSource";
import { stageFloor } from "./scene";
import { useDecorLayer } from "./useDecorLayer";

const floor = stageFloor(1280, 720, 100);

function Probe({ roomId }: { roomId: string | null }) {
  const layer = useDecorLayer({ roomId, starter: true, theme: "tatami", floor });
  return (
    <output>
      {layer.load} {layer.placed.map((p) => `${p.item.name}@${Math.round(p.rect.feetX)}`).join(",")}{" "}
      {layer.drawer.length}
    </output>
  );
}

afterEach(cleanup);

describe("useDecorLayer", () => {
  it("shows the room it is given on the stage's floor, follows it to another room and lets go when unmounted", async () => {
    const fake = fakeFacade();
    const services = testServices(
      { backend: fake.facade, decorCatalogue: new DecorCatalogueSource(async () => builtInCatalogue()) },
      testSnapshots(),
    );
    const wrapper = ({ children }: { children: ReactNode }) => (
      <ServicesProvider services={services}>{children}</ServicesProvider>
    );
    const screen = render(<Probe roomId="r1" />, { wrapper });
    const tatami = builtInCatalogue().items.filter(
      (i) => (i.pack === "core" && i.rooms.includes("tatami")) || i.pack === "pack:tatami",
    ).length;
    expect(screen.container.textContent).toBe(`loading  ${tatami}`);

    await act(async () => {
      fake.next("listRoomDecor").resolve([
        {
          id: "d",
          room_id: "r1",
          item_key: "tatami__koi_bowl",
          custom_item_id: null,
          x: 0.5,
          y: 0.5,
          z: 1,
          scale: 1,
        },
      ]);
      fake.next("listRoomItems").resolve([]);
    });
    expect(screen.container.textContent).toBe(`ready Koi bowl@640 ${tatami}`);

    screen.rerender(<Probe roomId="r2" />);
    expect(fake.decorFeeds.map((f) => [f.roomId, f.closed])).toEqual([
      ["r1", true],
      ["r2", false],
    ]);
    screen.unmount();
    expect(fake.decorFeeds[1]!.closed).toBe(true);
  });
});
