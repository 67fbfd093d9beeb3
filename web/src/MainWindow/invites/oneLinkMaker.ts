// The offering screen shows one link at a time: asking twice must not make
// two invites, and "make a new one" must not leave the old one working.

export interface OneLinkMaker<T> {
  ensure(): Promise<T>;
  makeNew(): Promise<T>;
  forget(): void;
  current(): T | null;
}

export function createOneLinkMaker<T>(make: () => Promise<T>, revoke: (invite: T) => Promise<void>): OneLinkMaker<T> {
  let made: T | null = null;
  let running: Promise<T> | null = null;
  let round = 0;

  const ensure = (): Promise<T> => {
    if (made !== null) return Promise.resolve(made);
    if (running) return running;
    const mine = ++round;
    const request = make().then((invite) => {
      if (mine === round) made = invite;
      return invite;
    });
    running = request;
    // A failed request is forgotten so that the next ensure tries again.
    const clear = () => {
      if (running === request) running = null;
    };
    request.then(clear, clear);
    return request;
  };

  return {
    ensure,
    makeNew: async () => {
      const old = made;
      if (old !== null) await revoke(old);
      made = null;
      running = null;
      round++;
      return ensure();
    },
    forget: () => {
      made = null;
      running = null;
      round++;
    },
    current: () => made,
  };
}
