import { afterEach, describe, expect, it, vi } from "vitest";
import { raisePageEvent } from "../../shared/pageEvents";
import { installShell, removeShell, settle } from "../../testing/fakeShell";
import { inviteHostsOf } from "../invites/inviteLinks";
import { createPendingInviteStore } from "../invites/pendingInvite";
import { createDeepLinks, linkSourceOf } from "./deepLinks";
import { recogniseLink, type DeepLink } from "./linkForms";

const HOSTS = inviteHostsOf("https://rarederuza.example/");
const T = "A".repeat(20) + "b_-9" + "z".repeat(19); // 43 characters
const U = "0F8FAD5B-D9CB-469F-A165-70867728950E";
const u = U.toLowerCase();

afterEach(() => {
  removeShell();
  vi.restoreAllMocks();
});

describe("recognising links", () => {
  it.each<[string, DeepLink | null]>([
    [`RAREDERUZA:///room/${U}/`, { kind: "room", roomId: u }],
    [`rarederuza://room/${u}?from=mail#top`, { kind: "room", roomId: u }],
    [`rarederuza://room/${u}/extra`, null],
    ["rarederuza://room/42", null],
    ["rarederuza://auth", { kind: "auth", result: null }],
    ["rarederuza://auth?result=failed", { kind: "auth", result: null }],
    ["rarederuza://auth/callback?result=CONFIRMED", { kind: "auth", result: "confirmed" }],
    ["Rarederuza:///auth?next=x&result=pending#done", { kind: "auth", result: "pending" }],
    ["rarederuza://authority?result=confirmed", null],
    [`rarederuza://d/${T}`, { kind: "friend", token: T }],
    [`https://www.rarederuza.example/d/${T}?utm=mail`, { kind: "friend", token: T }],
    [`HTTP://rarederuza.example/i/${T}/`, { kind: "invite", token: T }],
    [`rarederuza:///i/${T}`, { kind: "invite", token: T }],
    [`  ${T}  `, { kind: "invite", token: T }],
    // A host without a scheme is how people type, not how links arrive.
    [`rarederuza.example/i/${T}`, null],
    [`https://elsewhere.example/i/${T}`, null],
    [`https://rarederuza.example/room/${u}`, null],
    [`rarederuza:/room/${u}`, null],
    ["ABC234", null],
    ["", null],
  ])("%j", (text, expected) => {
    expect(recogniseLink(text, HOSTS)).toEqual(expected);
  });
});

function setUp(stored?: string) {
  const store = createPendingInviteStore(() => null);
  if (stored) store.remember(JSON.parse(stored));
  return { store, links: createDeepLinks({ store, hosts: HOSTS }) };
}

const room = `rarederuza://room/${u}`;

describe("handling links", () => {
  it("remembers invites in the pending-invite store and leaves it alone for other links", () => {
    const { store, links } = setUp();
    expect(links.handle(room)).toEqual({ kind: "room", roomId: u });
    expect(store.read()).toBeNull();
    links.handle(`rarederuza://d/${T}`);
    expect(store.read()).toEqual({ kind: "friend", value: T });
    links.handle(`https://rarederuza.example/i/${T}`);
    expect(store.read()).toEqual({ kind: "room", value: T });
    expect(links.handle("not a link")).toBeNull();
    links.clearPendingInvite();
    expect(store.read()).toBeNull();
  });

  it("keeps links until the first handler and hands them over in arrival order, then goes straight to every handler", () => {
    const { links } = setUp();
    links.handle("rarederuza://auth?result=confirmed");
    links.handle(room);
    const first = vi.fn();
    links.registerHandler(first);
    expect(first.mock.calls.map(([link]) => link.kind)).toEqual(["auth", "room"]);

    const second = vi.fn();
    const unregister = links.registerHandler(second);
    expect(second).not.toHaveBeenCalled();
    links.handle(room);
    expect(first).toHaveBeenCalledTimes(3);
    expect(second).toHaveBeenCalledTimes(1);
    unregister();
    links.handle(room);
    expect(second).toHaveBeenCalledTimes(1);
  });

  it("gives a friend invite stored before sign-in to the first handler first, once", () => {
    const { links } = setUp(JSON.stringify({ kind: "friend", value: T }));
    links.handle(room);
    const handler = vi.fn();
    links.registerHandler(handler);
    expect(handler.mock.calls.map(([link]) => link)).toEqual([
      { kind: "friend", token: T },
      { kind: "room", roomId: u },
    ]);
    // Only the very first registration reads the store.
    const later = vi.fn();
    links.registerHandler(later);
    expect(later).not.toHaveBeenCalled();
  });

  it("delivers an invite another screen stores while handlers listen, once", () => {
    const { links, store } = setUp();
    const handler = vi.fn();
    links.registerHandler(handler);
    store.remember({ kind: "code", value: "ABC234" });
    links.handle(`rarederuza://d/${T}`);
    expect(handler.mock.calls.map(([link]) => link)).toEqual([
      { kind: "code", value: "ABC234" },
      { kind: "friend", token: T },
    ]);
  });

  it("does not queue the stored invite again when its link already waits", () => {
    const { links } = setUp();
    links.handle(`rarederuza://i/${T}`);
    const handler = vi.fn();
    links.registerHandler(handler);
    expect(handler.mock.calls.map(([link]) => link)).toEqual([{ kind: "invite", token: T }]);
  });

  it.each([
    [
      { kind: "code", value: "ABC234" },
      { kind: "code", value: "ABC234" },
    ],
    [
      { kind: "room", value: T },
      { kind: "invite", token: T },
    ],
  ])("turns a stored %j into a link", (stored, link) => {
    const { links } = setUp(JSON.stringify(stored));
    const handler = vi.fn();
    links.registerHandler(handler);
    expect(handler).toHaveBeenCalledWith(link);
  });
});

describe("the sources of links", () => {
  it("takes the page's own links as text only, until stopped", () => {
    const { links } = setUp();
    const handler = vi.fn();
    links.registerHandler(handler);
    const stop = links.startSources();
    raisePageEvent("qm:deeplink", room);
    // A screen that raised something other than a text opens nothing.
    globalThis.dispatchEvent(new CustomEvent("qm:deeplink", { detail: { url: room } }));
    expect(handler).toHaveBeenCalledTimes(1);
    stop();
    raisePageEvent("qm:deeplink", room);
    expect(handler).toHaveBeenCalledTimes(1);
  });

  it("asks the shell once for the launch's links and follows the links later launches hand over", async () => {
    const shell = installShell("main");
    shell.invoke.mockImplementation(async (command) =>
      command === "plugin:deep-link|get_current" ? [room, 7, `rarederuza://d/${T}`] : null,
    );
    const { links } = setUp();
    const handler = vi.fn();
    const source = linkSourceOf(links);
    const unregister = source.register(handler);
    await settle();
    expect(handler.mock.calls.map(([link]) => link.kind)).toEqual(["room", "friend"]);

    shell.hub.deliver("deep-link://new-url", ["rarederuza://auth?result=pending"]);
    expect(handler).toHaveBeenLastCalledWith({ kind: "auth", result: "pending" });

    // Stopped and started again (a remounted root): nothing is listened to
    // twice and the launch's links are not delivered twice.
    unregister();
    expect(shell.hub.count("deep-link://new-url")).toBe(0);
    source.register(handler);
    await settle();
    expect(shell.hub.count("deep-link://new-url")).toBe(1);
    expect(shell.invoke.mock.calls.filter(([command]) => command === "plugin:deep-link|get_current")).toHaveLength(1);
    expect(handler).toHaveBeenCalledTimes(3);
  });

  it("warns when the shell cannot give the launch's links or listen for new ones", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const shell = installShell("main");
    const failure = new Error("no facility");
    shell.invoke.mockRejectedValue(failure);
    shell.failingListens.add("deep-link://new-url");
    const { links } = setUp();
    links.startSources();
    await settle();
    expect(warn).toHaveBeenCalledWith("deep link launch URL", failure);
    expect(warn).toHaveBeenCalledWith("deep link listener", expect.any(Error));
  });
});
