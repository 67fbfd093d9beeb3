// Puts the drawn pictures into the front-end: built-in pictures become hashed
// assets named after the picture, pet frames keep their "/pets/" names, and a
// build also refreshes the local backend's "characters", "decor" and
// "room-decor" buckets.

import { existsSync } from "node:fs";
import { join } from "node:path";
import type { Plugin } from "vite";
import { builtInPictures, petPictures, type Picture } from "./manifest.ts";
import { rasterise, rasteriseAll } from "./render.ts";
import { writeCharactersBucket } from "./charactersBucket.ts";
import { writeDecorBucket } from "./decorBucket.ts";
import { writeRoomDecorBucket } from "./roomDecorBucket.ts";

const VIRTUAL_ID = "virtual:rarederuza-art";
const RESOLVED_ID = "\0" + VIRTUAL_ID;
const DEV_PREFIX = "/@rarederuza-art/";
const HERE = import.meta.dirname ?? new URL(".", import.meta.url).pathname;

const TYPES: Record<string, string> = { png: "image/png", jpg: "image/jpeg", webp: "image/webp" };

/** `storage`: the local backend's storage folder (false: leave it alone). */
export function artPlugin(options: { storage?: string | false } = {}): Plugin {
  let command: "build" | "serve" = "serve";
  let byName: Map<string, Picture> | null = null;
  let references: Map<string, string> | null = null;
  const pictures = () => (byName ??= new Map([...builtInPictures(), ...petPictures()].map((p) => [p.name, p])));

  return {
    name: "rarederuza-art",
    configResolved(config) {
      command = config.command;
    },
    resolveId(id) {
      return id === VIRTUAL_ID ? RESOLVED_ID : undefined;
    },
    async buildStart() {
      if (command !== "build") return;
      // Emitted whether or not a page imports them yet, so every build carries
      // every picture; the art module refers to them by reference.
      const builtIn = builtInPictures();
      const rendered = await rasteriseAll(builtIn);
      references = new Map(
        builtIn.map((p) => [p.name, this.emitFile({ type: "asset", name: p.name, source: rendered.get(p.name)! })]),
      );
      if (options.storage === false) return;
      const storage = options.storage ?? join(HERE, "..", "..", "local-backend", "storage");
      if (!existsSync(storage)) return;
      await writeCharactersBucket(join(storage, "characters"));
      await writeDecorBucket(join(storage, "decor"));
      await writeRoomDecorBucket(join(storage, "room-decor"));
    },
    load(id) {
      if (id !== RESOLVED_ID) return undefined;
      if (command === "serve" || references === null) {
        const map = Object.fromEntries(builtInPictures().map((p) => [p.name, DEV_PREFIX + p.name]));
        return `export default ${JSON.stringify(map)};`;
      }
      const entries = [...references].map(
        ([name, ref]) => `${JSON.stringify(name)}: import.meta.ROLLUP_FILE_URL_${ref}`,
      );
      return `export default {${entries.join(", ")}};`;
    },
    async generateBundle() {
      const pets = petPictures();
      const rendered = await rasteriseAll(pets);
      for (const p of pets) this.emitFile({ type: "asset", fileName: p.name, source: rendered.get(p.name)! });
    },
    configureServer(server) {
      server.middlewares.use(async (req, res, next) => {
        const path = decodeURIComponent((req.url ?? "").split("?")[0] ?? "");
        const name = path.startsWith(DEV_PREFIX)
          ? path.slice(DEV_PREFIX.length)
          : path.startsWith("/pets/")
            ? path.slice(1)
            : null;
        const p = name === null ? undefined : pictures().get(name);
        if (!p) return next();
        try {
          const bytes = await rasterise(p.drawing, p.format);
          res.setHeader("content-type", TYPES[p.format]!);
          res.end(bytes);
        } catch (error) {
          next(error);
        }
      });
    },
  };
}
