// Crash reporting for every window. Reports leave the machine only after
// scrubbing: no e-mail address, query string, fragment, cookie, request body,
// credential header, session token or invite token goes out, and the only
// identity attached is the backend user id while the user allows analytics.

import type { Breadcrumb, ErrorEvent } from "@sentry/browser";
import type { ReactNode } from "react";
import { platformTag, type WindowKind } from "./bridge";
import { APP_VERSION, settings } from "../platform/settings";

export const CRASH_TEXT = "Something went wrong. Quit and reopen Rarederuza.";

const CREDENTIAL_HEADERS = new Set(["authorization", "apikey", "cookie", "set-cookie"]);

// Schemes are case-insensitive: "HTTPS://host/p?secret=1" is an address too.
const WEB_ADDRESS = /https?:\/\/[^\s"'<>]+/gi;
const EMAIL_ADDRESS = /[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)+/g;
// Signed session tokens (JWTs) and the 43-character invite tokens, which
// ride in link paths ("/i/{token}", "rarederuza://d/{token}") that cutting
// the query off does not remove.
const SESSION_TOKEN = /eyJ[A-Za-z0-9_-]*\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]*/g;
const INVITE_TOKEN = /(?<![A-Za-z0-9_-])[A-Za-z0-9_-]{43}(?![A-Za-z0-9_-])/g;

function scrubTokens(text: string): string {
  return text.replace(SESSION_TOKEN, "[token]").replace(INVITE_TOKEN, "[token]");
}

/** Keeps the part of an address before its query or fragment. */
export function cutAddress(address: string): string {
  const end = address.search(/[?#]/);
  return scrubTokens(end < 0 ? address : address.slice(0, end));
}

/** Cuts every web address in a text and replaces e-mail addresses and tokens. */
export function scrubText(text: string): string {
  return scrubTokens(text.replace(WEB_ADDRESS, (address) => cutAddress(address)).replace(EMAIL_ADDRESS, "[email]"));
}

/** Returns the breadcrumb to keep, reduced to what may leave, or null to drop it. */
export function scrubBreadcrumb(crumb: Breadcrumb): Breadcrumb | null {
  const { category, level, message } = crumb;
  if (category === "console" || category === "ui.input") return null;
  const kept: Breadcrumb = {};
  if (category !== undefined) kept.category = category;
  if (level !== undefined) kept.level = level;
  if (typeof message === "string") kept.message = scrubText(message);
  if (crumb.timestamp !== undefined) kept.timestamp = crumb.timestamp;
  if (crumb.type !== undefined) kept.type = crumb.type;
  const data = crumb.data ?? {};
  if (category === "navigation") {
    const nav: Record<string, unknown> = {};
    if (typeof data.from === "string") nav.from = cutAddress(data.from);
    if (typeof data.to === "string") nav.to = cutAddress(data.to);
    kept.data = nav;
  } else if (category === "http" || category === "xhr" || category === "fetch") {
    const request: Record<string, unknown> = {};
    if (typeof data.url === "string") request.url = cutAddress(data.url);
    if (data.method !== undefined) request.method = data.method;
    if (data.status_code !== undefined) request.status_code = data.status_code;
    kept.data = request;
  }
  return kept;
}

/** Scrubs an outgoing event in place and returns it. */
export function scrubEvent(event: ErrorEvent): ErrorEvent {
  if (typeof event.message === "string") event.message = scrubText(event.message);
  for (const exception of event.exception?.values ?? []) {
    if (typeof exception.value === "string") exception.value = scrubText(exception.value);
  }
  const request = event.request;
  if (request) {
    if (typeof request.url === "string") request.url = cutAddress(request.url);
    delete request.data;
    delete request.cookies;
    delete request.query_string;
    const headers = request.headers;
    delete request.headers;
    if (headers) {
      const kept: Record<string, string> = {};
      for (const [name, value] of Object.entries(headers as Record<string, unknown>)) {
        if (typeof value === "string" && !CREDENTIAL_HEADERS.has(name.toLowerCase())) kept[name] = value;
      }
      request.headers = kept;
    }
  }
  const id = event.user?.id;
  if (id !== undefined && id !== null && id !== "") event.user = { id };
  else delete event.user;
  delete event.extra;
  if (event.breadcrumbs) {
    event.breadcrumbs = event.breadcrumbs.map(scrubBreadcrumb).filter((crumb): crumb is Breadcrumb => crumb !== null);
  }
  return event;
}

let started = false;
// The client, once its chunk has loaded; a user set before that waits here.
let client: typeof import("./crashClient") | null = null;
let pendingUser: { id: string | null } | null = null;
let ready: Promise<void> = Promise.resolve();

/** True once reporting runs on this page. */
export function crashReportingStarted(): boolean {
  return started;
}

/**
 * Starts reporting for this window, once; an empty address leaves it off.
 * The client loads on demand; the promise settles once it runs (at once when
 * reporting is off), and boot waits for it before rendering the view.
 */
export function initCrashReporting(kind: WindowKind, dsn: string = settings.crashDsn): Promise<void> {
  if (started) return ready;
  const address = dsn.trim();
  if (address === "") return Promise.resolve();
  started = true;
  ready = import("./crashClient").then(
    (loaded) => {
      loaded.startClient({
        dsn: address,
        release: `rarederuza-desktop@${APP_VERSION}`,
        tags: { platform: platformTag(), app_version: APP_VERSION, window: kind },
        scrubEvent,
        scrubBreadcrumb,
      });
      client = loaded;
      if (pendingUser) loaded.setUser(pendingUser.id);
      pendingUser = null;
    },
    // A client that cannot be loaded leaves reporting off; the view still shows.
    () => {},
  );
  return ready;
}

/** Attaches the backend user id to reports, or clears it. */
export function setCrashUser(userId: string | null): void {
  if (client) client.setUser(userId);
  else pendingUser = { id: userId };
}

/**
 * The top-level boundary of every view. Without reporting the view renders
 * bare, so a rendering error is not caught (and is seen as such in
 * development).
 */
export function CrashBoundary({ children }: { children: ReactNode }) {
  if (!started || !client) return <>{children}</>;
  const { ClientBoundary } = client;
  return <ClientBoundary fallback={<p className="error">{CRASH_TEXT}</p>}>{children}</ClientBoundary>;
}
