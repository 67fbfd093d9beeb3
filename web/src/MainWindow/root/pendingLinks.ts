// Links that arrive before the frame can take them wait here in order.
// The frame sees one pending link at a time; saying it is done hands over
// the next one, so a burst of links (several invites clicked while the app
// was starting) is never cut down to the last.

export interface PendingLinks<L> {
  push(link: L): void;
  current(): L | null;
  /** The frame handled the current link. */
  done(): void;
  subscribe(listener: () => void): () => void;
}

export function createPendingLinks<L>(): PendingLinks<L> {
  const queue: L[] = [];
  const listeners = new Set<() => void>();
  const notify = () => {
    for (const listener of [...listeners]) listener();
  };
  return {
    push: (link) => {
      queue.push(link);
      if (queue.length === 1) notify();
    },
    current: () => queue[0] ?? null,
    done: () => {
      if (queue.length === 0) return;
      queue.shift();
      notify();
    },
    subscribe: (listener) => {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
  };
}
