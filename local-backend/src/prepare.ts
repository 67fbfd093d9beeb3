import { readyDataDir, SEEDS } from "./db/setup.js";

// Part of the build: makes the ready data directory of every seed (and of
// the bare schema) that is missing or older than the SQL it holds, so that
// a backend starts from one in well under a second.

for (const name of ["none", ...Object.keys(SEEDS)]) await readyDataDir(name);
