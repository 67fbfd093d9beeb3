// The state behind a room's decor: the room's placed things and drawn items,
// kept current through the room's change feed, and the user's placements,
// moves, resizes and removals, shown at once and confirmed by the backend
// afterwards. The room scene draws it; decorate mode calls its operations.

import type { DecorFeed, DecorOps, MadeItem } from "../backend/decorFacade";
import { pageTimers } from "../engine/engineTimers";
import type { Catalogue, CatalogueItem } from "./builtInCatalogue";
import type { DecorCatalogueSource } from "./catalogueSource";
import { drawnLanding } from "./decorEditing";
import { decorErrorText } from "./decorErrors";
import type { FeedTimers } from "./decorFeed";
import {
  ack,
  begin,
  EMPTY_LOG,
  effectiveRows,
  fail,
  isTemporary,
  loaded,
  operationIds,
  type DecorLog,
} from "./decorLog";
import type { PlacedDecorRow } from "./decorRows";
import { DECOR_LIMIT } from "./limits";
import { isDrawnItem, type ScalePreview } from "./placedDecor";
import { placeRequests as windowRequests, type PlaceRequest, type PlaceRequests } from "./placeRequests";

export const NOTICE_MS = 3500;
export const SHELF_SPOT = { x: 0.5, y: 0.5 } as const;

export const DECOR_LAYER_TEXTS = {
  placedFromRequest: (name: string) => `${name} is in Our items`,
} as const;

export type DecorBackend = Omit<DecorOps, "canDecorate">;

export type DecorLoadStatus = "idle" | "loading" | "ready" | "error";

export interface DecorLayerState {
  roomId: string | null;
  /** How the room's first load went; later reloads keep what is shown. */
  load: DecorLoadStatus;
  loadError: string | null;
  log: DecorLog;
  made: readonly MadeItem[];
  catalogue: Catalogue;
  theme: string;
  /** The user started the room and a room is shown. */
  canEdit: boolean;
  editing: boolean;
  selected: string | null;
  shelfSelected: string | null;
  /** A made item waiting to be placed once it is among the made items. */
  pendingPlace: string | null;
  scalePreview: ScalePreview | null;
  notice: string | null;
}

export interface DecorLayerOptions {
  /** The user is the room's starter. */
  starter: boolean;
  theme: string;
  /** The room's desk count: a made item placed from the shelf stands clear of them. */
  desks?: number;
  /** Decorate mode, when the caller holds it; the layer holds it otherwise. */
  editing?: boolean;
  onEditing?: (editing: boolean) => void;
}

export interface DecorLayerDeps {
  backend: DecorBackend;
  catalogue: DecorCatalogueSource;
  requests?: PlaceRequests;
  timers?: FeedTimers;
}

export class DecorLayer {
  private state: DecorLayerState;
  private readonly listeners = new Set<() => void>();
  private options: DecorLayerOptions;
  private ownEditing = false;
  private counter = 0;
  private loadSeq = 0;
  private feed: DecorFeed | null = null;
  private noticeTimer: unknown = null;
  private detach: (() => void)[] = [];
  /** The waiting request this layer took, so it takes it once. */
  private taken: PlaceRequest | null = null;
  private readonly backend: DecorBackend;
  private readonly source: DecorCatalogueSource;
  private readonly requests: PlaceRequests;
  private readonly timers: FeedTimers;

  constructor(deps: DecorLayerDeps, options: DecorLayerOptions) {
    this.backend = deps.backend;
    this.source = deps.catalogue;
    this.requests = deps.requests ?? windowRequests;
    this.timers = deps.timers ?? pageTimers;
    this.options = options;
    this.state = {
      roomId: null,
      load: "idle",
      loadError: null,
      log: EMPTY_LOG,
      made: [],
      catalogue: this.source.current(),
      theme: options.theme,
      canEdit: false,
      editing: false,
      selected: null,
      shelfSelected: null,
      pendingPlace: null,
      scalePreview: null,
      notice: null,
    };
  }

  getState = (): DecorLayerState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  /** Rows as the room shows them now: the loaded ones with every pending change applied. */
  rows(): PlacedDecorRow[] {
    return effectiveRows(this.state.log);
  }

  // ---- the room shown

  /** Shows a room's decor: loads it and follows its changes until closed or another room is opened. */
  open(roomId: string | null): void {
    if (this.detach.length > 0 && roomId === this.state.roomId) return;
    this.close();
    this.detach.push(
      this.requests.register((request) => this.onRequest(request)),
      this.source.subscribe(() => this.set({ catalogue: this.source.current() })),
    );
    void this.source.load();
    this.set({
      roomId,
      load: roomId === null ? "idle" : "loading",
      loadError: null,
      log: EMPTY_LOG,
      made: [],
      catalogue: this.source.current(),
      selected: null,
      shelfSelected: null,
      pendingPlace: null,
      scalePreview: null,
    });
    if (roomId !== null) {
      void this.reload();
      this.feed = this.backend.openDecorFeed(roomId, () => void this.reload());
    }
    this.takeWaitingRequest();
  }

  /** Stops following the room; its pending answers then change nothing. */
  close(): void {
    for (const undo of this.detach.splice(0)) undo();
    this.feed?.close();
    this.feed = null;
    this.loadSeq += 1;
    if (this.noticeTimer !== null) this.timers.clearTimeout(this.noticeTimer);
    this.noticeTimer = null;
    this.taken = null;
    if (this.state.roomId !== null) this.set({ roomId: null, log: EMPTY_LOG, made: [], load: "idle", notice: null });
  }

  configure(options: DecorLayerOptions): void {
    const before = this.options;
    this.options = options;
    if (
      before.starter === options.starter &&
      before.theme === options.theme &&
      before.editing === options.editing &&
      before.desks === options.desks
    ) {
      return;
    }
    this.set({ theme: options.theme });
    this.takeWaitingRequest();
  }

  /** Loads the room's rows and drawn items together; an older load that ends later is dropped. */
  async reload(): Promise<void> {
    const roomId = this.state.roomId;
    if (roomId === null) return;
    const seq = ++this.loadSeq;
    try {
      const [rows, made] = await Promise.all([this.backend.listRoomDecor(roomId), this.backend.listRoomItems(roomId)]);
      if (seq !== this.loadSeq) return;
      this.set({ log: loaded(this.state.log, rows), made, load: "ready", loadError: null });
    } catch (failure) {
      if (seq !== this.loadSeq) return;
      const text = decorErrorText(failure);
      if (this.state.load !== "ready") this.set({ load: "error", loadError: text });
      this.flash(text);
    }
  }

  // ---- decorate mode and selection

  setEditing(flag: boolean): void {
    const next = flag && this.state.canEdit;
    if (this.options.onEditing) this.options.onEditing(next);
    else {
      this.ownEditing = next;
      this.set({});
    }
  }

  select(id: string | null): void {
    this.set({ selected: id });
  }

  flash(text: string): void {
    if (this.noticeTimer !== null) this.timers.clearTimeout(this.noticeTimer);
    this.noticeTimer = this.timers.setTimeout(() => {
      this.noticeTimer = null;
      this.set({ notice: null });
    }, NOTICE_MS);
    this.set({ notice: text });
  }

  // ---- changes

  /** Places a thing; answers its temporary row id, or "" when refused. */
  place(item: CatalogueItem, x: number, y: number, scale: number = 1): string {
    const roomId = this.state.roomId;
    if (roomId === null) return "";
    if (this.rows().length >= DECOR_LIMIT) {
      this.flash(decorErrorText("decor_full"));
      return "";
    }
    const { id, tempId } = operationIds(++this.counter);
    const drawn = isDrawnItem(item);
    const log = begin(this.state.log, {
      kind: "place",
      id,
      tempId,
      roomId,
      itemKey: drawn ? null : item.key,
      customItemId: drawn ? item.customId : null,
      x,
      y,
      scale: drawn ? scale : 1,
    });
    this.set(drawn ? { log, shelfSelected: null, selected: tempId } : { log });
    const answer = drawn
      ? this.backend.placeCustomDecor(roomId, item.customId, x, y, scale)
      : this.backend.placeDecor(roomId, item.key, x, y);
    answer.then(
      (row) => {
        if (this.state.roomId !== roomId) return;
        const selected = this.state.selected === tempId ? row.id : this.state.selected;
        this.set({ log: ack(this.state.log, id, row), selected });
      },
      (failure: unknown) => this.failed(roomId, id, tempId, failure),
    );
    return tempId;
  }

  placeFromShelf(itemId: string): string {
    const made = this.state.made.find((m) => m.shelf.id === itemId);
    return made ? this.placeMade(made) : "";
  }

  /** A made item goes to the middle of the floor, or the nearest spot beside a desk standing there. */
  private placeMade(made: MadeItem): string {
    const at = drawnLanding(made.item, SHELF_SPOT.x, SHELF_SPOT.y, this.options.desks ?? 0);
    return this.place(made.item, at.x, at.y, 1);
  }

  /** Moves a placed thing (a drawn item keeps its scale); answers its row id, or "" for none. */
  move(rowId: string, x: number, y: number): string {
    const row = this.confirmedRow(rowId);
    if (!row) return "";
    this.write(
      row,
      { x, y, ...(row.custom_item_id !== null ? { scale: row.scale } : {}) },
      row.custom_item_id !== null
        ? () => this.backend.updateCustomDecor(rowId, x, y, row.scale)
        : () => this.backend.moveDecor(rowId, x, y),
    );
    return rowId;
  }

  /** Draws a drawn item at another scale while it is being resized; nothing is sent. */
  previewScale(rowId: string, scale: number): void {
    this.set({ scalePreview: { rowId, scale } });
  }

  /** Ends a resize: a drawn item whose scale changed is saved at it. */
  commitScale(rowId: string): void {
    const preview = this.state.scalePreview;
    this.set({ scalePreview: null });
    if (preview?.rowId !== rowId) return;
    const row = this.confirmedRow(rowId);
    if (!row || row.custom_item_id === null || preview.scale === row.scale) return;
    this.write(row, { x: row.x, y: row.y, scale: preview.scale }, () =>
      this.backend.updateCustomDecor(rowId, row.x, row.y, preview.scale),
    );
  }

  remove(rowId: string): void {
    const roomId = this.state.roomId;
    if (roomId === null || !this.confirmedRow(rowId)) return;
    const { id } = operationIds(++this.counter);
    this.set({ log: begin(this.state.log, { kind: "remove", id, rowId }) });
    this.backend.removeDecor(rowId).then(
      () => {
        if (this.state.roomId !== roomId) return;
        this.set({
          log: ack(this.state.log, id),
          selected: this.state.selected === rowId ? null : this.state.selected,
        });
      },
      (failure: unknown) => this.failed(roomId, id, null, failure),
    );
  }

  /** Deletes a drawn item of the room, and with it every place it stands in. */
  async removeItem(itemId: string): Promise<void> {
    const roomId = this.state.roomId;
    if (roomId === null) return;
    try {
      await this.backend.deleteCustomItem(itemId);
    } catch (failure) {
      if (this.state.roomId === roomId) this.flash(decorErrorText(failure));
      return;
    }
    await this.reload();
  }

  // ---- inside

  private confirmedRow(rowId: string): PlacedDecorRow | undefined {
    if (this.state.roomId === null || isTemporary(rowId)) return undefined;
    return this.rows().find((row) => row.id === rowId);
  }

  private write(
    row: PlacedDecorRow,
    to: { x: number; y: number; scale?: number },
    send: () => Promise<PlacedDecorRow>,
  ): void {
    const roomId = this.state.roomId!;
    const { id } = operationIds(++this.counter);
    this.set({ log: begin(this.state.log, { kind: "move", id, rowId: row.id, ...to }) });
    send().then(
      (answered) => {
        if (this.state.roomId === roomId) this.set({ log: ack(this.state.log, id, answered) });
      },
      (failure: unknown) => this.failed(roomId, id, null, failure),
    );
  }

  private failed(roomId: string, opId: string, tempId: string | null, failure: unknown): void {
    if (this.state.roomId !== roomId) return;
    const selected = tempId !== null && this.state.selected === tempId ? null : this.state.selected;
    this.set({ log: fail(this.state.log, opId), selected });
    this.flash(decorErrorText(failure));
  }

  private onRequest(request: PlaceRequest): void {
    if (!this.state.canEdit) return;
    this.turnEditingOn();
    this.set({ shelfSelected: request.itemId, pendingPlace: request.place ? request.itemId : this.state.pendingPlace });
    if (request.place && request.itemId !== null) void this.reload();
  }

  /** A layer that can edit takes the request waiting for a layer, once. */
  private takeWaitingRequest(): void {
    const waiting = this.requests.waiting();
    if (!this.state.canEdit || waiting === null || waiting === this.taken) return;
    this.taken = waiting;
    this.turnEditingOn();
    const place = waiting.place && !waiting.placed ? waiting.itemId : this.state.pendingPlace;
    this.set({ shelfSelected: waiting.itemId, pendingPlace: place });
  }

  private turnEditingOn(): void {
    if (!this.state.editing) this.setEditing(true);
  }

  /** Places a requested made item once it is known and decorate mode is on. */
  private placePending(): void {
    const { editing, pendingPlace } = this.state;
    if (!editing || pendingPlace === null) return;
    const made = this.state.made.find((m) => m.shelf.id === pendingPlace);
    if (!made) return;
    this.state = { ...this.state, pendingPlace: null };
    const waiting = this.requests.waiting();
    if (waiting?.itemId === pendingPlace) waiting.placed = true;
    // A full room says so instead.
    if (this.placeMade(made) !== "") {
      this.flash(DECOR_LAYER_TEXTS.placedFromRequest(made.shelf.name));
    }
  }

  private set(patch: Partial<DecorLayerState>): void {
    const next = { ...this.state, ...patch };
    next.canEdit = this.options.starter && next.roomId !== null;
    next.editing = (this.options.editing ?? this.ownEditing) && next.canEdit;
    // Leaving decorate mode lets go of what was picked.
    if (this.state.editing && !next.editing) {
      next.selected = null;
      next.shelfSelected = null;
      next.scalePreview = null;
    }
    this.state = next;
    this.placePending();
    for (const listener of [...this.listeners]) listener();
  }
}
