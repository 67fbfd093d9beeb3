import { cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "../../../shared/snapshot";
import { renderScreen } from "../../../testing/renderScreen";
import { setGemBalance } from "../../gems/gemBalance";
import type { LedgerRow } from "../../gems/gemLedger";
import { BUILT_IN_PRODUCTS } from "../../gems/gemProducts";
import { readJob } from "../../makers/genJobs";
import type { MyCustomLook } from "../../makers/madeThings";
import type { MakerServices } from "../../makers/makerServices";
import { GemsScreen } from "./GemsScreen";

const SNAPSHOT: ViewSnapshot = { ...DEFAULT_SNAPSHOT, me: { userId: "me", name: "Ana", avatarId: 3, look: null } };
const NOTHING: MyCustomLook = { characterKind: "look", photo: null, pet: null };

function makers(over: { job?: unknown; ledger?: MakerServices["gems"]["ledger"]; owing?: number } = {}) {
  const pending = () => new Promise<never>(() => {});
  return {
    made: { myCustomLook: vi.fn(async () => NOTHING), drawnPets: vi.fn(async () => []) },
    gems: {
      balance: vi.fn(async () => ({ available: 50, held: 0, owing: over.owing ?? 0 })),
      products: vi.fn(async () => ({ ...BUILT_IN_PRODUCTS })),
      ledger: over.ledger ?? vi.fn(async () => []),
    },
    jobs: {
      activeJob: vi.fn(async () => (over.job ? readJob(over.job) : null)),
      jobById: vi.fn(async () => (over.job ? readJob(over.job) : null)),
      watch: vi.fn(() => ({ stop() {} })),
      previewUrls: vi.fn(pending),
    },
    refreshBalance: vi.fn(async () => {}),
  } as unknown as MakerServices;
}

afterEach(() => {
  cleanup();
  setGemBalance(null);
});

describe("the Gems page", () => {
  it("lands in an unfinished pet drawing's maker", async () => {
    const job = {
      id: "j1",
      kind: "pet",
      status: "drawing",
      step: "draw",
      input: { source: "photo", name: "Pip" },
      created_at: new Date().toISOString(),
      updated_at: "u",
      redraws: 0,
    };
    renderScreen(<GemsScreen onSettings={() => {}} />, { snapshot: SNAPSHOT, services: { makers: makers({ job }) } });
    await screen.findByText("Drawing your pet…");
  });

  it("shows the four ghosts with Make your first, the owing line, and each tile's need", async () => {
    renderScreen(<GemsScreen onSettings={() => {}} />, {
      snapshot: SNAPSHOT,
      services: { makers: makers({ owing: 30 }) },
    });
    await screen.findByText("Nothing here yet. Make your first one.");
    const shelf = within(screen.getByRole("region", { name: "Your collection" }));
    expect(shelf.getAllByText(/^(Character|Pet|Room|Item)$/).map((e) => e.textContent)).toEqual([
      "Character",
      "Pet",
      "Room",
      "Item",
    ]);
    expect(screen.getByText("Owing 30: your next gems cover this first")).toBeTruthy();
    expect(screen.getByText("50 more gems needed")).toBeTruthy();
    expect(screen.getByText("You'd have 30 left")).toBeTruthy();
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Gems");
  });

  it("asks for the spent kinds in the history, fifty rows, under its own title", async () => {
    const rows: LedgerRow[] = [
      {
        id: "a",
        delta: -80,
        kind: "hold",
        product: "pet",
        holdId: "h",
        note: null,
        createdAt: new Date().toISOString(),
      },
    ];
    const ledger = vi.fn(async () => rows);
    renderScreen(<GemsScreen onSettings={() => {}} />, {
      snapshot: SNAPSHOT,
      services: { makers: makers({ ledger }) },
    });
    await waitFor(() => expect(ledger).toHaveBeenCalledWith(null, 3));
    fireEvent.click(screen.getByRole("button", { name: "See all" }));
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Gems › History");
    expect(screen.getByRole("button", { name: "← Gems" })).toBeTruthy();
    fireEvent.click(
      within(screen.getByRole("group", { name: "Filter history" })).getByRole("button", { name: "Spent" }),
    );
    await waitFor(() => expect(ledger).toHaveBeenCalledWith(["hold", "settle", "release", "redraw_spend"], 50));
    await screen.findByText("Held for a pet");
  });
});
