import { describe, expect, it } from "vitest";
import { makeChatLine } from "../../testing/factories";
import type { ChatLine, SystemEventName } from "../../shared/snapshot";
import { buildRows, foldedRowDiffers, type ChatRow, type PresenceNote, type SystemRow } from "./chatRows";
import { dayLabel } from "./chatTimes";

// Noon UTC keeps every line on one local day in the zones tests run in.
const NOW = Date.parse("2026-03-10T12:00:00Z");
const at = (minutes: number) => new Date(NOW + minutes * 60_000).toISOString();
const NAMES: Record<string, string> = { me: "Mia", ana: "Ana", ben: "Ben" };

let n = 0;
function msg(author: string | null, minutes: number, body = "hi", patch: Partial<ChatLine> = {}): ChatLine {
  return makeChatLine({ id: `m${++n}`, authorId: author, createdAt: at(minutes), body, ...patch });
}
function sys(author: string | null, event: SystemEventName, minutes: number, body = "charts"): ChatLine {
  return msg(author, minutes, body, { kind: "system", systemEvent: event });
}
function note(event: "sat_down" | "left", userId: string, minutes: number): PresenceNote {
  return { key: `${event}-${userId}-${minutes}`, event, userId, name: NAMES[userId] ?? userId, at: at(minutes) };
}

const rows = (lines: ChatLine[], notes: PresenceNote[] = [], now = NOW) =>
  buildRows({ lines, now, myId: "me", nameOf: (id) => NAMES[id] ?? null, notes });
/** Each row in short: "day:Today", "quiet:…", "line:Ana+" (+ for a head), "system:lead|body". */
const shape = (all: ChatRow[]) =>
  all.map((r) =>
    r.kind === "day"
      ? `day:${r.label}`
      : r.kind === "quiet"
        ? `quiet:${r.text}`
        : r.kind === "line"
          ? `line:${r.name}${r.head ? "+" : ""}`
          : `system:${r.lead}|${r.body}`,
  );

describe("runs of messages", () => {
  it.each([
    ["4 minutes apart share one head", [msg("ana", -10), msg("ana", -6)], ["line:Ana+", "line:Ana"]],
    ["6 minutes apart both show heads", [msg("ana", -10), msg("ana", -4)], ["line:Ana+", "line:Ana+"]],
    [
      "a status line between them breaks the run",
      [msg("ana", -10), sys("ben", "need_hand", -9), msg("ana", -8)],
      ["line:Ana+", "system:Ben is stuck: |charts", "line:Ana+"],
    ],
    [
      "a quick reply between them breaks it too",
      [msg("ana", -10), sys("me", "wave", -9, "Ana"), msg("ana", -8)],
      ["line:Ana+", "system:You waved at |Ana", "line:Ana+"],
    ],
    ["another author starts a run", [msg("ana", -10), msg("ben", -9)], ["line:Ana+", "line:Ben+"]],
    [
      "a presence note breaks it",
      [msg("ana", -10), msg("ana", -8)],
      ["line:Ana+", "quiet:Ben sat down", "line:Ana+"],
      [note("sat_down", "ben", -9)],
    ],
  ])("%s", (_, lines, expected, notes: PresenceNote[] = []) => {
    expect(shape(rows(lines, notes)).slice(1)).toEqual(expected);
  });

  it("names the user by their own name, and a vanished author as a former member", () => {
    const built = rows([msg("me", -3), msg(null, -2), msg("gone", -1)]);
    expect(shape(built).slice(1)).toEqual(["line:Mia+", "line:Former quillmoor+", "line:Former quillmoor+"]);
    expect(built[1]).toMatchObject({ mine: true, status: "sent" });
    const withoutNames = buildRows({ lines: [msg("me", -1)], now: NOW, myId: "me", nameOf: () => null });
    expect(withoutNames[1]).toMatchObject({ kind: "line", name: "You" });
  });
});

describe("system lines", () => {
  it.each([
    ["me", "on_it", "You're on it for "],
    ["ana", "on_it", "Ana is on it for "],
    ["me", "wave", "You waved at "],
    ["ana", "cheer", "Ana cheered "],
    ["ana", "need_hand", "Ana is stuck: "],
    ["me", "celebrating", "Mia is celebrating: "],
    ["ana", "finished", "Ana finished: "],
    ["ana", "stuck_solved", "🎉 Ana solved: "],
    [null, "need_hand", "Former quillmoor is stuck: "],
  ] as const)("%s %s leads with %j", (author, event, lead) => {
    const row = rows([sys(author, event, -1)])[1] as SystemRow;
    expect(row.lead).toBe(lead);
    expect(row.text).toBe(lead + "charts");
  });

  it("gives quick replies a time and status lines their moment, and asks the action only of status lines", () => {
    const stuck = sys("ana", "need_hand", -2);
    const wave = sys("ana", "wave", -1, "Mia");
    const built = buildRows({
      lines: [stuck, wave],
      now: NOW,
      myId: "me",
      nameOf: (id) => NAMES[id] ?? null,
      actionFor: () => "help",
    });
    expect(built[1]).toMatchObject({ kind: "system", action: "help", at: stuck.createdAt, earlier: [] });
    expect(built[1]).not.toHaveProperty("time");
    expect(built[2]).toMatchObject({ kind: "system", action: null, time: expect.any(String) });
    expect(built[2]).not.toHaveProperty("at");
  });
});

describe("folding", () => {
  it("folds the same stuck text said twice within 10 minutes into the newer row", () => {
    const first = sys("ana", "need_hand", -9, "Charts  won't render");
    const second = sys("ana", "need_hand", -1, " charts won't RENDER ");
    const built = rows([first, second]);
    expect(built).toHaveLength(2);
    expect(built[1]).toMatchObject({ id: second.id, earlier: [{ id: first.id, earlier: [] }] });
    expect(foldedRowDiffers(built[1] as SystemRow)).toBe(true);
  });

  it("keeps repeats more than 10 minutes apart, and another person's same text", () => {
    expect(rows([sys("ana", "need_hand", -30), sys("ana", "need_hand", -19)])).toHaveLength(3);
    expect(rows([sys("ana", "need_hand", -3), sys("ben", "need_hand", -2)])).toHaveLength(3);
  });

  it("carries an earlier fold along when folding again", () => {
    const [a, b, c] = [sys("ana", "celebrating", -12), sys("ana", "celebrating", -6), sys("ana", "celebrating", -1)];
    const built = rows([a, b, c]);
    expect((built[1] as SystemRow).earlier.map((e) => e.id)).toEqual([a.id, b.id]);
    expect(foldedRowDiffers(built[1] as SystemRow)).toBe(false);
  });

  it("shows three finished lines in a row as one row carrying the other two", () => {
    const lines = [
      sys("ana", "finished", -40, "one"),
      sys("ana", "finished", -25, "two"),
      sys("ana", "finished", -5, "three"),
    ];
    const built = rows(lines);
    expect(built).toHaveLength(2);
    expect(built[1]).toMatchObject({ body: "three", earlier: [{ body: "one" }, { body: "two" }] });
  });

  it("ends a finished run at another author's finished line", () => {
    const built = rows([
      sys("ana", "finished", -40, "one"),
      sys("ben", "finished", -30, "x"),
      sys("ana", "finished", -20, "two"),
    ]);
    expect(shape(built).slice(1)).toEqual([
      "system:Ana finished: |one",
      "system:Ben finished: |x",
      "system:Ana finished: |two",
    ]);
  });
});

describe("days and quiet notes", () => {
  const yesterday = (minutes: number) => minutes - 24 * 60;

  it("puts notes before lines at the same time, and joins a run of notes into one quiet row", () => {
    const built = rows(
      [msg("ana", -5)],
      [note("left", "ben", -5), note("sat_down", "ana", -7), note("sat_down", "me", -6)],
    );
    expect(shape(built)).toEqual(["day:Today", "quiet:Ana and Mia sat down · Ben left", "line:Ana+"]);
    expect(built[1]!.key).toBe(`quiet-sat_down-ana--7`);
  });

  it("shows a day with only presence notes with its day row and one quiet row", () => {
    const built = rows([msg("ana", -5)], [note("sat_down", "ben", yesterday(0))]);
    expect(shape(built)).toEqual([
      `day:${dayLabel(at(yesterday(0)), NOW)}`,
      "quiet:Ben sat down",
      "day:Today",
      "line:Ana+",
    ]);
    expect(shape(built)[0]).toBe("day:Yesterday");
  });

  it("drops a day whose rows all folded into the next day's", () => {
    // Four minutes apart across local midnight: yesterday's only row folds into today's.
    const midnight = new Date(2026, 2, 10, 0, 0).getTime();
    const line = (id: string, ms: number) =>
      makeChatLine({
        id,
        authorId: "ana",
        kind: "system",
        systemEvent: "need_hand",
        body: "stuck",
        createdAt: new Date(ms).toISOString(),
      });
    const built = buildRows({
      lines: [line("x1", midnight - 2 * 60_000), line("x2", midnight + 2 * 60_000)],
      now: midnight + 60 * 60_000,
      myId: "me",
      nameOf: (id) => NAMES[id] ?? null,
    });
    expect(shape(built)).toEqual(["day:Today", "system:Ana is stuck: |stuck"]);
    expect((built[1] as SystemRow).earlier.map((e) => e.id)).toEqual(["x1"]);
  });
});
