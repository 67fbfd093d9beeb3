import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { createRef } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ViewLayers } from "../../../shared/viewLayers";
import { makePlacedDecorRow } from "../../../testing/factories";
import { renderScreen } from "../../../testing/renderScreen";
import type { MadeItem } from "../../backend/decorFacade";
import { builtInCatalogue } from "../../decor/builtInCatalogue";
import { WHEEL_COMMIT_MS } from "../../decor/decorEditing";
import type { PlacedDecorRow } from "../../decor/decorRows";
import { readDrawnItemRow } from "../../decor/drawnItems";
import { placedThings } from "../../decor/placedDecor";
import { stageFloor } from "../../decor/scene";
import type { DecorLayerView } from "../../decor/useDecorLayer";
import { BUILT_IN_PRODUCTS } from "../../gems/gemProducts";
import { DecorateLayer } from "./DecorateLayer";

const catalogue = builtInCatalogue();
const floor = stageFloor(1000, 600, 100);
const lamp: MadeItem = readDrawnItemRow(
  { id: "lamp", name: "Cat lamp", width: 0.4, width_px: 240, height_px: 300, created_by: "maya" },
  "https://x/room-decor",
)!;
const rows: PlacedDecorRow[] = [
  makePlacedDecorRow({ id: "ficus-row", item_key: "ficus", x: 0.2, y: 0.5, z: 1 }),
  makePlacedDecorRow({ id: "lamp-row", custom_item_id: "lamp", x: 0.7, y: 0.6, z: 2 }),
];

/** The stage fills 1000 × 600 at the window's corner; the rail stands to its right. */
function layout(el: Element): DOMRect {
  const rail = el.closest(".decor-rail") !== null;
  const [left, top, width, height] = rail ? [1010, 0, 230, 600] : [0, 0, 1000, 600];
  return { left, top, width, height, right: left + width, bottom: top + height, x: left, y: top } as DOMRect;
}

function fakeLayer(patch: Partial<DecorLayerView> = {}): DecorLayerView {
  return {
    placed: placedThings(rows, [lamp], catalogue, floor),
    catalogue,
    drawer: catalogue.items.filter((i) => i.pack === "core"),
    shelf: [lamp.shelf],
    drawnItems: [lamp.item],
    shelfSelected: null,
    selected: null,
    count: 2,
    full: false,
    canEdit: true,
    editing: true,
    notice: null,
    load: "ready",
    loadError: null,
    select: vi.fn(),
    setEditing: vi.fn(),
    flash: vi.fn(),
    place: vi.fn(() => "tmp-op-1"),
    placeFromShelf: vi.fn(() => "tmp-op-2"),
    move: vi.fn((id: string) => id),
    previewScale: vi.fn(),
    commitScale: vi.fn(),
    remove: vi.fn(),
    removeItem: vi.fn(async () => {}),
    reload: vi.fn(async () => {}),
    ...patch,
  };
}

function show(layer: DecorLayerView) {
  const stage = createRef<HTMLDivElement>();
  const products = vi.fn(async () => ({ ...BUILT_IN_PRODUCTS }));
  const balance = vi.fn(async () => ({ available: 50, held: 0, owing: 0 }));
  const ui = (next: DecorLayerView) => (
    <ViewLayers>
      <div ref={stage}>
        <DecorateLayer
          layer={next}
          order={new Map()}
          floor={floor}
          desks={0}
          stageRef={stage}
          roomId="room-1"
          meId="maya"
          isHost
        />
      </div>
    </ViewLayers>
  );
  const rendered = renderScreen(ui(layer), { services: { makers: { gems: { balance, products } } as never } });
  return { ...rendered, redraw: (next: DecorLayerView) => rendered.rerender(ui(next)) };
}

const ghost = () => document.querySelector("[data-testid='decorate-ghost']");
const railButton = (name: string) => screen.getByRole("button", { name });
const press = (el: Element, clientX: number, clientY: number) =>
  fireEvent.pointerDown(el, { button: 0, clientX, clientY });
const moveTo = (clientX: number, clientY: number) => fireEvent.pointerMove(window, { clientX, clientY });
const release = (clientX: number, clientY: number) => fireEvent.pointerUp(window, { clientX, clientY });

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(Element.prototype, "getBoundingClientRect").mockImplementation(function (this: Element) {
    return layout(this);
  });
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe("decorate mode's gestures", () => {
  it("drops a base item where it is released on the floor, and nothing when released over the rail", () => {
    const layer = fakeLayer();
    show(layer);
    const bag = railButton("Bean bag");
    press(bag, 1100, 300);
    moveTo(500, 480);
    expect(ghost()).not.toBeNull();
    release(500, 480);
    expect(layer.place).toHaveBeenCalledOnce();
    const [item, x, y] = vi.mocked(layer.place).mock.calls[0]!;
    expect(item.key).toBe("beanbag");
    // 480 px is half way from the wall line (270) to the front (520).
    expect([x, y]).toEqual([0.5, expect.closeTo(0.84, 2)]);

    press(bag, 1100, 300);
    moveTo(500, 480);
    release(1100, 100);
    expect(layer.place).toHaveBeenCalledOnce();
    expect(ghost()).toBeNull();
  });

  it("places a base item chosen from the keyboard in the middle of the floor, and none in a full room", () => {
    const layer = fakeLayer();
    const { redraw } = show(layer);
    fireEvent.click(railButton("Bean bag"), { detail: 0 });
    expect(layer.place).toHaveBeenCalledWith(expect.objectContaining({ key: "beanbag" }), 0.5, 0.5);
    // A pointer's click ends a drag that never left the rail.
    fireEvent.click(railButton("Bean bag"), { detail: 1 });
    redraw({ ...layer, full: true, count: 24 });
    fireEvent.click(railButton("Bean bag"), { detail: 0 });
    expect(layer.place).toHaveBeenCalledOnce();
  });

  it("refuses a drop off the floor with its text and sends nothing", () => {
    const layer = fakeLayer();
    show(layer);
    press(railButton("Floor cushions and low table"), 1100, 300);
    moveTo(998, 400);
    expect(ghost()?.classList.contains("is-blocked")).toBe(true);
    expect(screen.getByText("That spot is off the floor.")).toBeTruthy();
    release(998, 400);
    expect(layer.flash).toHaveBeenCalledWith("That spot is off the floor.");
    expect(layer.place).not.toHaveBeenCalled();
  });

  it("starts no drag from the rail of a full room", () => {
    const layer = fakeLayer({ full: true, count: 24 });
    show(layer);
    expect(screen.getByText("Remove one to add more.")).toBeTruthy();
    press(railButton("Bean bag"), 1100, 300);
    moveTo(500, 480);
    release(500, 480);
    expect(ghost()).toBeNull();
    expect(layer.place).not.toHaveBeenCalled();
  });

  it("Escape cancels a drag and stops the key; the next Escape ends the mode", () => {
    const layer = fakeLayer();
    show(layer);
    const heard = vi.fn();
    window.addEventListener("keydown", heard);
    press(railButton("Bean bag"), 1100, 300);
    moveTo(500, 480);
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(ghost()).toBeNull();
    expect(heard).not.toHaveBeenCalled();
    expect(layer.setEditing).not.toHaveBeenCalled();
    release(500, 480);
    expect(layer.place).not.toHaveBeenCalled();
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(layer.setEditing).toHaveBeenCalledWith(false);
    window.removeEventListener("keydown", heard);
  });

  it("moves a thing by the pointer's offset, and leaves it where it stood when the press never moved", () => {
    const layer = fakeLayer();
    const { container } = show(layer);
    const hit = container.querySelector("[data-decor-hit='ficus-row']")!;
    // The ficus stands at x 0.2; pressed 50 px to its right and dragged 100 px further right.
    const row = 270 + 0.5 * 250;
    press(hit, 250, row);
    expect(layer.select).toHaveBeenCalledWith("ficus-row");
    release(250, row);
    expect(layer.move).not.toHaveBeenCalled();
    press(hit, 250, row);
    moveTo(350, row);
    release(350, row);
    expect(layer.move).toHaveBeenCalledWith("ficus-row", expect.closeTo(0.3), expect.closeTo(0.5));
  });

  it("resizes the selected drawn item by the wheel, saving once 350 ms after the last turn", () => {
    const layer = fakeLayer({ selected: "lamp-row" });
    const { container } = show(layer);
    const hit = container.querySelector("[data-decor-hit='lamp-row']")!;
    let prevented = 0;
    for (let i = 0; i < 3; i++) {
      const turn = new WheelEvent("wheel", { deltaY: -100, bubbles: true, cancelable: true });
      act(() => void hit.dispatchEvent(turn));
      if (turn.defaultPrevented) prevented += 1;
      act(() => vi.advanceTimersByTime(WHEEL_COMMIT_MS - 50));
    }
    expect(prevented).toBe(3);
    expect(layer.previewScale).toHaveBeenCalledTimes(3);
    expect(vi.mocked(layer.previewScale).mock.calls[0]).toEqual(["lamp-row", expect.closeTo(Math.exp(0.15))]);
    expect(layer.commitScale).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(50));
    expect(layer.commitScale).toHaveBeenCalledOnce();
    expect(layer.commitScale).toHaveBeenCalledWith("lamp-row");

    // Over a thing that is not the selected drawn item the wheel scrolls the page.
    const other = new WheelEvent("wheel", { deltaY: -100, bubbles: true, cancelable: true });
    act(() => void container.querySelector("[data-decor-hit='ficus-row']")!.dispatchEvent(other));
    expect(other.defaultPrevented).toBe(false);
  });

  it("removes with × without selecting, and deletes a drawn item only after its question", () => {
    const layer = fakeLayer();
    show(layer);
    fireEvent.click(screen.getByRole("button", { name: "Remove Ficus" }));
    expect(layer.remove).toHaveBeenCalledWith("ficus-row");
    expect(layer.select).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "Delete Cat lamp" }));
    const asking = screen.getByRole("alertdialog", { name: 'Delete "Cat lamp"? It comes out of the room too.' });
    expect(layer.removeItem).not.toHaveBeenCalled();
    // Escape is the question's: the mode stays on.
    fireEvent.keyDown(asking, { key: "Escape" });
    act(() => vi.advanceTimersByTime(1000));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(layer.setEditing).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "Delete Cat lamp" }));
    fireEvent.click(screen.getByRole("button", { name: "Delete" }));
    expect(layer.removeItem).toHaveBeenCalledWith("lamp");
  });

  it("keeps the rail a moment after the mode ends, leaving", () => {
    const layer = fakeLayer();
    const { redraw } = show(layer);
    redraw({ ...layer, editing: false });
    expect(screen.getByRole("complementary", { name: "Decor catalog" }).classList.contains("is-leaving")).toBe(true);
    expect(screen.queryByRole("toolbar", { name: "Decorate" })).toBeNull();
    act(() => vi.advanceTimersByTime(220));
    expect(screen.queryByRole("complementary", { name: "Decor catalog" })).toBeNull();
  });
});
