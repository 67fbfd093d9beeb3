// The guard rails themselves: each fixture is linted as if it stood where its
// first line says, and must fail with its zone's message (or, for the allowed
// one, pass), so a zone that silently stops matching is caught here.

import { ESLint } from "eslint";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

const WEB = join(dirname(fileURLToPath(import.meta.url)), "..");
const eslint = new ESLint({ cwd: WEB });

const VIEW = "A view may not import another view: move what both use to shared/.";
const SHARED = "shared/ may not import a view: it holds what the views build on.";
const KIT = "The ui/ kit is product-free: it may import nothing outside ui/.";
const CLIENT = "client/ sits below shared/ and the views: it may import only platform/.";
const EVENTS = "Raise and listen to in-page events through shared/pageEvents.ts, which types their names and details.";

const CASES: Array<[fixture: string, posesAs: string, messages: string[]]> = [
  ["view-imports-view.ts", "src/Panel/fixture.ts", [VIEW]],
  ["shared-imports-view.ts", "src/shared/fixture.ts", [SHARED]],
  ["ui-imports-product.tsx", "src/ui/Fixture.tsx", [KIT]],
  ["client-imports-shared.ts", "src/client/fixture.ts", [CLIENT]],
  ["raw-page-event.ts", "src/Overlay/fixture.ts", [EVENTS]],
  ["raw-page-listener.ts", "src/MainWindow/fixture.ts", [EVENTS, EVENTS]],
  ["allowed-imports.ts", "src/Panel/fixture.ts", []],
];

async function messagesOf(fixture: string, posesAs: string): Promise<string[]> {
  const text = readFileSync(join(WEB, "lint/fixtures", fixture), "utf8");
  const [result] = await eslint.lintText(text, { filePath: join(WEB, posesAs) });
  return result!.messages.map((m) => m.message.replace(/^Unexpected path "[^"]+" imported in restricted zone\. /, ""));
}

describe("lint zones and event rules", () => {
  it.each(CASES)(
    "%s as %s",
    async (fixture, posesAs, messages) => {
      expect(await messagesOf(fixture, posesAs)).toEqual(messages);
    },
    30_000,
  );
});
