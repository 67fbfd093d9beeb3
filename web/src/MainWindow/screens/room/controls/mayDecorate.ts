// Whether the user may decorate the room they are in, asked of the backend
// per room and per set of people present (who is here can change the
// answer). Callers ask on every render; one call runs per room and people,
// and an older call's answer never replaces a newer one's.

export type CanDecorateCall = (roomId: string) => Promise<boolean>;

export function presentKey(roomId: string, presentIds: readonly string[]): string {
  return `${roomId}|${[...presentIds].sort().join(",")}`;
}

export class MayDecorateCache {
  private readonly answers = new Map<string, boolean>();
  private readonly running = new Map<string, Promise<boolean | null>>();
  /** Per room: the answer of the newest request that came back, with its number. */
  private readonly current = new Map<string, { seq: number; value: boolean }>();
  private seq = 0;
  private readonly listeners = new Set<() => void>();

  constructor(
    private readonly call: CanDecorateCall,
    private readonly log: (line: string) => void,
  ) {}

  /** The room's newest answer, or null until one came back. */
  value(roomId: string): boolean | null {
    return this.current.get(roomId)?.value ?? null;
  }

  request(roomId: string, presentIds: readonly string[]): Promise<boolean | null> {
    const key = presentKey(roomId, presentIds);
    const seq = ++this.seq;
    const known = this.answers.get(key);
    if (known !== undefined) {
      this.settle(roomId, seq, known);
      return Promise.resolve(known);
    }
    const joined = this.running.get(key);
    const run =
      joined ??
      this.call(roomId).then(
        (value) => {
          this.answers.set(key, value);
          return value;
        },
        (error: unknown) => {
          this.log(`can_decorate failed for ${roomId}: ${error instanceof Error ? error.message : String(error)}`);
          return null;
        },
      );
    if (!joined) {
      this.running.set(key, run);
      void run.finally(() => this.running.delete(key));
    }
    return run.then((value) => {
      if (value !== null) this.settle(roomId, seq, value);
      return value;
    });
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  }

  private settle(roomId: string, seq: number, value: boolean): void {
    const had = this.current.get(roomId);
    if (had && had.seq > seq) return;
    this.current.set(roomId, { seq, value });
    if (had?.value !== value) for (const listener of [...this.listeners]) listener();
  }
}

/** The flag the scene gets: the backend's answer, or until then whether the user started the room. */
export function mayDecorate(answer: boolean | null, startedActiveRoom: boolean): boolean {
  return answer ?? startedActiveRoom;
}
