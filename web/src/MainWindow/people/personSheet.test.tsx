import { act, cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { PersonSheetStore, usePersonSheet, type PersonHint } from "./personSheet";

afterEach(cleanup);

const maya: PersonHint = { userId: "u-maya", name: "Maya", avatarId: 2, look: null, startStep: "safety" };

function Host({ store }: { store: PersonSheetStore }) {
  const { person, version } = usePersonSheet(store);
  return <p>{person ? `${person.name} ${person.startStep ?? "main"} v${version}` : `nobody v${version}`}</p>;
}

describe("the person sheet", () => {
  it("keeps a person opened before anyone listens for the host that mounts later", () => {
    const store = new PersonSheetStore();
    store.open(maya);
    const { container } = render(<Host store={store} />);
    expect(container.textContent).toBe("Maya safety v0");
  });

  it("re-renders its readers on open, close and each version bump", () => {
    const store = new PersonSheetStore();
    const { container } = render(<Host store={store} />);
    expect(container.textContent).toBe("nobody v0");
    act(() => store.open({ ...maya, startStep: undefined }));
    expect(container.textContent).toBe("Maya main v0");
    act(() => store.bumpVersion());
    act(() => store.bumpVersion());
    expect(container.textContent).toBe("Maya main v2");
    act(() => store.close());
    expect(container.textContent).toBe("nobody v2");
  });

  it("stops telling a listener once it unsubscribes", () => {
    const store = new PersonSheetStore();
    let calls = 0;
    const stop = store.subscribe(() => (calls += 1));
    store.open(maya);
    stop();
    store.close();
    store.bumpVersion();
    expect(calls).toBe(1);
    expect(store.current()).toEqual({ person: null, version: 1 });
  });
});
