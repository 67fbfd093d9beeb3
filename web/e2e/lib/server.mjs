// A small static server for the built front-end, answering unknown paths
// with the page the way the shell's stored-file protocol does.

import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".webp": "image/webp",
  ".svg": "image/svg+xml",
  ".woff": "font/woff",
  ".woff2": "font/woff2",
  ".ttf": "font/ttf",
  ".json": "application/json",
};

/** Serves `root` on a free loopback port; resolves with {url, close}. */
export async function serve(root) {
  const base = resolve(root);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = normalize(join(base, path));
    const inside = file.startsWith(base);
    let body;
    let served = file;
    try {
      if (!inside || path.endsWith("/")) throw new Error("not a file");
      body = await readFile(file);
    } catch {
      served = join(base, "index.html");
      body = await readFile(served);
    }
    const headers = { "content-type": TYPES[extname(served)] ?? "application/octet-stream" };
    // Stored files are named by their content, as in the program: a page of many frames then loads each
    // chunk once instead of once a frame, which would pass Chromium's limit on a page's open requests.
    if (served !== join(base, "index.html") && path.startsWith("/assets/"))
      headers["cache-control"] = "max-age=31536000, immutable";
    response.writeHead(200, headers);
    response.end(body);
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}`,
    close: () => new Promise((done) => server.close(done)),
  };
}
