import { render, screen } from "@testing-library/react";
import type { Breadcrumb, ErrorEvent } from "@sentry/browser";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("@sentry/browser", () => ({
  init: vi.fn(),
  setTags: vi.fn(),
  setUser: vi.fn(),
}));

type CrashModule = typeof import("./crashReporting");
type SentryMock = {
  init: ReturnType<typeof vi.fn>;
  setTags: ReturnType<typeof vi.fn>;
  setUser: ReturnType<typeof vi.fn>;
};

let crash: CrashModule;
let sentry: SentryMock;

beforeEach(async () => {
  vi.resetModules();
  crash = await import("./crashReporting");
  sentry = (await import("@sentry/browser")) as unknown as SentryMock;
  vi.clearAllMocks();
});

afterEach(() => {
  vi.restoreAllMocks();
});

const DSN = "https://0123456789abcdef0123456789abcdef@o1.ingest.example.io/42";

describe("event filter", () => {
  const cases: Array<[string, ErrorEvent, ErrorEvent]> = [
    [
      "cuts web addresses in exception values before their query and fragment",
      {
        type: undefined,
        exception: {
          values: [
            { type: "TypeError", value: "fetch https://api.example.com/rest/v1/rooms?select=*&apikey=abc#frag failed" },
            { type: "Error" },
          ],
        },
      },
      {
        type: undefined,
        exception: {
          values: [
            { type: "TypeError", value: "fetch https://api.example.com/rest/v1/rooms failed" },
            { type: "Error" },
          ],
        },
      },
    ],
    [
      "cuts addresses whose scheme or host is written in capitals",
      { type: undefined, message: "GET HTTPS://API.Example.com/p?secret=1 then Http://x.example/#t=2 failed" },
      { type: undefined, message: "GET HTTPS://API.Example.com/p then Http://x.example/ failed" },
    ],
    [
      "replaces e-mail addresses in the message",
      { type: undefined, message: "no account for jane.doe+x@mail.example.co.uk, sorry" },
      { type: undefined, message: "no account for [email], sorry" },
    ],
    [
      "keeps only harmless string headers and drops the request's body, cookies and query",
      {
        type: undefined,
        request: {
          url: "app://localhost/index.html?window=panel#top",
          headers: {
            Authorization: "Bearer x",
            apikey: "k",
            "X-Client-Info": "supabase-js/2",
            "Content-Length": 3 as never,
            Cookie: "a=b",
          },
          data: { password: "p" },
          cookies: { sid: "s" },
          query_string: "window=panel",
        },
      },
      {
        type: undefined,
        request: { url: "app://localhost/index.html", headers: { "X-Client-Info": "supabase-js/2" } },
      },
    ],
    [
      "adds no headers object to a request that had none",
      { type: undefined, request: { url: "app://localhost/" } },
      { type: undefined, request: { url: "app://localhost/" } },
    ],
    [
      "reduces the user to the id and drops the extra data",
      { type: undefined, user: { id: "u-1", email: "a@b.co", ip_address: "1.2.3.4" }, extra: { draft: "secret" } },
      { type: undefined, user: { id: "u-1" } },
    ],
    ["removes a user without an id", { type: undefined, user: { email: "a@b.co" } }, { type: undefined }],
    [
      "never sends session or invite tokens, even inside link paths",
      {
        type: undefined,
        message:
          "claim failed for https://invites.example/d/AbCdEfGhIjKlMnOpQrStUvWxYz0123456789_-ABCDE?x=1 " +
          "and rarederuza://i/AbCdEfGhIjKlMnOpQrStUvWxYz0123456789_-ABCDE with eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.sig-nature_1",
      },
      {
        type: undefined,
        message: "claim failed for https://invites.example/d/[token] and rarederuza://i/[token] with [token]",
      },
    ],
    [
      "filters the breadcrumbs it carries",
      {
        type: undefined,
        breadcrumbs: [
          { category: "console", level: "log", message: "token=abc" },
          { category: "ui.click", message: "button.sit", data: { target: "x" } },
        ],
      },
      { type: undefined, breadcrumbs: [{ category: "ui.click", message: "button.sit" }] },
    ],
  ];

  it.each(cases)("%s", (_name, event, expected) => {
    expect(crash.scrubEvent(structuredClone(event))).toEqual(expected);
  });
});

describe("breadcrumb filter", () => {
  const cases: Array<[string, Breadcrumb, Breadcrumb | null]> = [
    ["drops console lines", { category: "console", message: "hi" }, null],
    ["drops typed input", { category: "ui.input", message: "input#email" }, null],
    [
      "keeps a fetch's method and status but not its query or other data",
      {
        category: "fetch",
        level: "info",
        data: {
          url: "https://api.example.com/rest/v1/rpc/get_me?apikey=k",
          method: "POST",
          status_code: 200,
          request_body_size: 10,
        },
      },
      {
        category: "fetch",
        level: "info",
        data: { url: "https://api.example.com/rest/v1/rpc/get_me", method: "POST", status_code: 200 },
      },
    ],
    [
      "keeps only the cut addresses of a navigation",
      { category: "navigation", data: { from: "/index.html?window=main", to: "/index.html#code=123", extra: 1 } },
      { category: "navigation", data: { from: "/index.html", to: "/index.html" } },
    ],
    [
      "scrubs messages and leaves out ones that are not text",
      { category: "sentry.event", message: "mail me@x.io", data: { id: 1 } },
      { category: "sentry.event", message: "mail [email]" },
    ],
    ["leaves out a message that is not text", { category: "xhr", message: 5 as never }, { category: "xhr", data: {} }],
  ];

  it.each(cases)("%s", (_name, crumb, expected) => {
    expect(crash.scrubBreadcrumb(structuredClone(crumb))).toEqual(expected);
  });
});

describe("starting", () => {
  it("stays off with a blank address and then catches no rendering error", async () => {
    await crash.initCrashReporting("main", "   ");
    expect(sentry.init).not.toHaveBeenCalled();
    expect(crash.crashReportingStarted()).toBe(false);
    vi.spyOn(console, "error").mockImplementation(() => {});
    const Broken = () => {
      throw new Error("render failed");
    };
    expect(() =>
      render(
        <crash.CrashBoundary>
          <Broken />
        </crash.CrashBoundary>,
      ),
    ).toThrow("render failed");
  });

  it("starts once with the release, environment, filters and window tags", async () => {
    await Promise.all([crash.initCrashReporting("overlay", `  ${DSN} `), crash.initCrashReporting("main", DSN)]);
    expect(sentry.init).toHaveBeenCalledTimes(1);
    const options = sentry.init.mock.calls[0]![0];
    expect(options).toMatchObject({
      dsn: DSN,
      release: "rarederuza-desktop@0.1.7",
      environment: "production",
      tracesSampleRate: 0,
    });
    const defaults = ["InboundFilters", "Replay", "BrowserTracing", "Breadcrumbs"].map((name) => ({ name }));
    expect(options.integrations(defaults).map((i: { name: string }) => i.name)).toEqual([
      "InboundFilters",
      "Breadcrumbs",
    ]);
    expect(options.beforeSend({ message: "x@y.io" })).toEqual({ message: "[email]" });
    expect(options.beforeBreadcrumb({ category: "console" })).toBeNull();
    expect(sentry.setTags).toHaveBeenCalledWith({ platform: "desktop-linux", app_version: "0.1.7", window: "overlay" });
  });

  it("shows the crash text in place of a view that fails to render", async () => {
    await crash.initCrashReporting("panel", DSN);
    vi.spyOn(console, "error").mockImplementation(() => {});
    const Broken = () => {
      throw new Error("render failed");
    };
    render(
      <crash.CrashBoundary>
        <Broken />
      </crash.CrashBoundary>,
    );
    const text = screen.getByText("Something went wrong. Quit and reopen Rarederuza.");
    expect(text.tagName).toBe("P");
    expect(text.className).toBe("error");
  });

  it("attaches and clears the reported user", async () => {
    await crash.initCrashReporting("main", DSN);
    crash.setCrashUser("u-9");
    crash.setCrashUser(null);
    expect(sentry.setUser.mock.calls).toEqual([[{ id: "u-9" }], [null]]);
  });

  it("applies the last user set while the client was still loading", async () => {
    const loading = crash.initCrashReporting("main", DSN);
    crash.setCrashUser("u-1");
    crash.setCrashUser("u-2");
    expect(sentry.setUser).not.toHaveBeenCalled();
    await loading;
    expect(sentry.setUser.mock.calls).toEqual([[{ id: "u-2" }]]);
  });
});
