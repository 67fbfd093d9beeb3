import { startBackend } from "./server.js";

// Command line: [--seed NAME] [--database-url URL] [--test-mode] [--port N] [--host H]

type Args = { seed?: string; database?: { url: string }; testMode: boolean; port?: number; host?: string };

function parseArgs(argv: string[]): Args {
  const out: Args = { testMode: false };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const value = () => {
      const v = argv[++i];
      if (v === undefined) throw new Error(`${a} needs a value`);
      return v;
    };
    if (a === "--seed") out.seed = value();
    else if (a === "--database-url") out.database = { url: value() };
    else if (a === "--test-mode") out.testMode = true;
    else if (a === "--port") {
      const n = Number(value());
      if (!Number.isInteger(n) || n < 0 || n > 65535) throw new Error("--port needs a port number");
      out.port = n;
    } else if (a === "--host") out.host = value();
    else throw new Error(`unknown argument ${a}`);
  }
  return out;
}

async function main(): Promise<void> {
  const args = parseArgs(process.argv.slice(2));
  const running = await startBackend(args);
  process.stdout.write(`local backend ready on ${running.url}\n`);
  let stopping = false;
  const stop = (signal: string) => {
    if (stopping) return;
    stopping = true;
    process.stdout.write(`local backend stopping (${signal})\n`);
    running.stop().then(
      () => process.exit(0),
      () => process.exit(1),
    );
  };
  process.on("SIGTERM", () => stop("SIGTERM"));
  process.on("SIGINT", () => stop("SIGINT"));
  // Started through npm, a stop signal reaches npm but not always this process; when
  // the launcher is gone the server has been orphaned and stops as if told to.
  const parent = process.ppid;
  setInterval(() => {
    if (process.ppid !== parent) stop("launcher gone");
  }, 500).unref();
}

main().catch((e: unknown) => {
  process.stderr.write(`local backend: starting failed: ${(e as Error).message}\n`);
  process.exit(1);
});
