// A private network namespace (the one tests run in) has only its loopback,
// and browsers there count themselves offline. This gives such a namespace a
// pair of linked interfaces and a default route, so the page's online state
// reads true until a test takes it offline itself. Anywhere with another
// interface already (a real machine) it changes nothing.

import { spawnSync } from "node:child_process";

export function seemOnline() {
  const links = spawnSync("ip", ["-o", "link"], { encoding: "utf8" });
  if (links.status !== 0) return false;
  const names = links.stdout
    .split("\n")
    .filter(Boolean)
    .map((line) => line.split(":")[1].trim().split("@")[0]);
  if (names.some((name) => name !== "lo")) return false;
  for (const args of [
    ["link", "add", "rdz0", "type", "veth", "peer", "name", "rdz1"],
    ["link", "set", "rdz1", "up"],
    ["addr", "add", "10.213.0.2/24", "dev", "rdz0"],
    ["link", "set", "rdz0", "up"],
    ["route", "add", "default", "via", "10.213.0.1", "dev", "rdz0"],
  ]) {
    const run = spawnSync("ip", args, { encoding: "utf8" });
    if (run.status !== 0) throw new Error(`ip ${args.join(" ")}: ${run.stderr}`);
  }
  return true;
}
