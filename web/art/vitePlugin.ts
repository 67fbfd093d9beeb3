// Puts the drawn pictures into the front-end: built-in pictures become hashed
// assets named after the picture, pet frames keep their "/pets/" names, and a
// build also refreshes the local backend's "characters" bucket.

import { mkdirSync, readFileSync, writeFileSync, existsSync } from "node:fs";
import { join } from "node:path";
import type { Plugin } from "vite";
import { builtInPictures, petPictures, type Picture } from "./manifest";
import { rasterise, rasteriseAll } from "./render";
import { writeCharactersBucket } from "./charactersBucket";

const VIRTUAL_ID = "virtual:rarederuza-art";
const RESOLVED_ID = "\0" + VIRTUAL_ID;
const DEV_PREFIX = "/@rarederuza-art/";
const HERE = import.meta.dirname ?? new URL(".", import.meta.url).pathname;
const NAMED_DIR = join(HERE, "..", "node_modules", ".cache", "rarederuza-art", "named");

const TYPES: Record<string, string> = { png: "image/png", jpg: "image/jpeg", webp: "image/webp" };

export function artPlugin(options: { charactersBucket?: string | false } = {}): Plugin {
  let command: "build" | "serve" = "serve";
  let byName: Map<string, Picture> | null = null;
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
      if (command !== "build" || options.charactersBucket === false) return;
      const bucket = options.charactersBucket ?? join(HERE, "..", "..", "local-backend", "storage", "characters");
      if (existsSync(join(bucket, "..")))
        await writeCharactersBucket(bucket);
    },
    async load(id) {
      if (id !== RESOLVED_ID) return undefined;
      const builtIn = builtInPictures();
      if (command === "serve") {
        const map = Object.fromEntries(builtIn.map((p) => [p.name, DEV_PREFIX + p.name]));
        return `export default ${JSON.stringify(map)};`;
      }
      // Each picture is written under its own name so the asset pipeline
      // names the stored file after it, then imported like any other asset.
      const rendered = await rasteriseAll(builtIn);
      mkdirSync(NAMED_DIR, { recursive: true });
      const lines: string[] = [];
      const entries: string[] = [];
      builtIn.forEach((p, i) => {
        const file = join(NAMED_DIR, p.name);
        const bytes = rendered.get(p.name)!;
        if (!existsSync(file) || !readFileSync(file).equals(bytes)) writeFileSync(file, bytes);
        lines.push(`import a${i} from ${JSON.stringify(file)};`);
        entries.push(`${JSON.stringify(p.name)}: a${i}`);
      });
      return `${lines.join("\n")}\nexport default {${entries.join(", ")}};`;
    },
    async generateBundle() {
      const pets = petPictures();
      const rendered = await rasteriseAll(pets);
      for (const p of pets) this.emitFile({ type: "asset", fileName: p.name, source: rendered.get(p.name)! });
    },
    configureServer(server) {
      server.middlewares.use(async (req, res, next) => {
        const path = decodeURIComponent((req.url ?? "").split("?")[0] ?? "");
        const name = path.startsWith(DEV_PREFIX) ? path.slice(DEV_PREFIX.length) : path.startsWith("/pets/") ? path.slice(1) : null;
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
