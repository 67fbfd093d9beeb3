// Clicks on a person of the scene. A click opens the person's card, but only
// once a double-click can no longer follow: otherwise the card would open on
// the first click of every double-click and the poke and the menu behind it
// could never be reached. A second press on the same figure in that time
// cancels the card.

/** GTK's default double-click time. */
export const CARD_DELAY_MS = 400;

export interface PointerActions {
  openCard(userId: string): void;
  /** Closes the hover card and the person menu before the card opens. */
  closeLayers(): void;
  poke(userId: string): void;
  openMenu(userId: string): void;
  openStatusEditor(): void;
  canPoke(userId: string): boolean;
  /** The user's own status can be edited now. */
  canEditOwn(): boolean;
}

type Timers = Pick<typeof globalThis, "setTimeout" | "clearTimeout">;

export class PersonPointer {
  private pending: { userId: string; timer: ReturnType<typeof setTimeout> } | null = null;

  constructor(
    private readonly actions: PointerActions,
    private readonly timers: Timers = globalThis,
  ) {}

  click(userId: string, isMe: boolean): void {
    if (isMe) return;
    if (this.pending?.userId === userId) {
      this.cancel();
      return;
    }
    this.cancel();
    const timer = this.timers.setTimeout(() => {
      this.pending = null;
      this.actions.closeLayers();
      this.actions.openCard(userId);
    }, CARD_DELAY_MS);
    this.pending = { userId, timer };
  }

  /** From the keyboard there is no double-click to wait for. */
  openNow(userId: string): void {
    this.cancel();
    this.actions.closeLayers();
    this.actions.openCard(userId);
  }

  doubleClick(userId: string, isMe: boolean): void {
    if (isMe) return;
    this.cancel();
    if (this.actions.canPoke(userId)) {
      this.actions.closeLayers();
      this.actions.poke(userId);
    } else this.actions.openMenu(userId);
  }

  /** True when the browser's own menu is to be suppressed (always, on a person). */
  contextMenu(userId: string, isMe: boolean): true {
    this.cancel();
    if (isMe) {
      if (this.actions.canEditOwn()) this.actions.openStatusEditor();
    } else this.actions.openMenu(userId);
    return true;
  }

  cancel(): void {
    if (this.pending) this.timers.clearTimeout(this.pending.timer);
    this.pending = null;
  }
}
