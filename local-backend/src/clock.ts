// The server's notion of now. Tests move it forward to expire tokens, codes
// and desks without waiting; everything time-based reads it from here.
export class Clock {
  private offsetMs = 0;

  now(): number {
    return Date.now() + this.offsetMs;
  }

  nowSeconds(): number {
    return Math.floor(this.now() / 1000);
  }

  iso(ms: number = this.now()): string {
    return new Date(ms).toISOString();
  }

  advance(ms: number): void {
    if (!Number.isFinite(ms)) throw new Error("clock advance must be a finite number");
    this.offsetMs += ms;
  }

  reset(): void {
    this.offsetMs = 0;
  }
}
