// The crash-reporting client itself. It is large and only needed when a
// reporting address is configured, so crashReporting loads it on demand
// instead of every window carrying it in the boot chunk.

import * as Sentry from "@sentry/browser";
import type { Breadcrumb, ErrorEvent } from "@sentry/browser";
import { ErrorBoundary } from "@sentry/react";
import type { ReactNode } from "react";

export interface ClientOptions {
  dsn: string;
  release: string;
  tags: Record<string, string>;
  scrubEvent: (event: ErrorEvent) => ErrorEvent;
  scrubBreadcrumb: (crumb: Breadcrumb) => Breadcrumb | null;
}

export function startClient(options: ClientOptions): void {
  Sentry.init({
    dsn: options.dsn,
    release: options.release,
    environment: "production",
    tracesSampleRate: 0,
    integrations: (defaults) => defaults.filter((i) => i.name !== "Replay" && i.name !== "BrowserTracing"),
    beforeSend: (event) => options.scrubEvent(event),
    beforeBreadcrumb: (crumb) => options.scrubBreadcrumb(crumb),
  });
  Sentry.setTags(options.tags);
}

export function setUser(userId: string | null): void {
  Sentry.setUser(userId ? { id: userId } : null);
}

export function ClientBoundary({ fallback, children }: { fallback: ReactNode; children: ReactNode }) {
  return <ErrorBoundary fallback={<>{fallback}</>}>{children}</ErrorBoundary>;
}
