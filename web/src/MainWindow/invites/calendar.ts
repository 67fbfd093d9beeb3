// A planned cowork as an iCalendar file, for "Add to calendar". Text values
// are escaped and long lines folded as RFC 5545 asks, so any calendar reads
// a room name with commas or one longer than a line.

import { settings } from "../../platform/settings";

export const CALENDAR_FILE = "rarederuza-cowork.ics";
export const CALENDAR_TYPE = "text/calendar;charset=utf-8";
const RELEASE_MS = 10_000;
const LINE_OCTETS = 75;

export interface CalendarEvent {
  uid: string;
  startMs: number;
  minutes: number;
  senderFirstName: string;
  roomName: string;
  description?: string;
}

export function escapeText(text: string): string {
  return text.replace(/\\/g, "\\\\").replace(/;/g, "\\;").replace(/,/g, "\\,").replace(/\r?\n/g, "\\n");
}

const utf8 = new TextEncoder();

/** Folds a line into pieces of at most 75 octets, never inside a character. */
export function foldLine(line: string): string {
  if (utf8.encode(line).length <= LINE_OCTETS) return line;
  const pieces: string[] = [];
  let piece = "";
  let octets = 0;
  // Continuation lines start with a space, which counts towards their 75.
  let limit = LINE_OCTETS;
  for (const ch of line) {
    const size = utf8.encode(ch).length;
    if (octets + size > limit) {
      pieces.push(piece);
      piece = "";
      octets = 0;
      limit = LINE_OCTETS - 1;
    }
    piece += ch;
    octets += size;
  }
  pieces.push(piece);
  return pieces.join("\r\n ");
}

const stamp = (ms: number) =>
  new Date(ms)
    .toISOString()
    .replace(/[-:]/g, "")
    .replace(/\.\d{3}/, "");

export function buildCalendar(event: CalendarEvent, now: number): string {
  const lines = [
    "BEGIN:VCALENDAR",
    "VERSION:2.0",
    "PRODID:-//Rarederuza//Friend invite//EN",
    "CALSCALE:GREGORIAN",
    "METHOD:PUBLISH",
    "BEGIN:VEVENT",
    `UID:${escapeText(event.uid)}@rarederuza`,
    `DTSTAMP:${stamp(now)}`,
    `DTSTART:${stamp(event.startMs)}`,
    `DTEND:${stamp(event.startMs + event.minutes * 60_000)}`,
    `SUMMARY:${escapeText(`Cowork with ${event.senderFirstName} on Rarederuza`)}`,
    `LOCATION:${escapeText(`${event.roomName} on Rarederuza`)}`,
    `DESCRIPTION:${escapeText(event.description ?? settings.legalUrl)}`,
    "BEGIN:VALARM",
    "ACTION:DISPLAY",
    "DESCRIPTION:Cowork starts soon",
    "TRIGGER:-PT10M",
    "END:VALARM",
    "END:VEVENT",
    "END:VCALENDAR",
  ];
  return `${lines.map(foldLine).join("\r\n")}\r\n`;
}

/** The session's id, else the first 16 characters of the invite's token. */
export const calendarUid = (sessionId: string | null, token: string): string => sessionId || token.slice(0, 16);

/** Offers the file through a temporary download link; its address is released after 10 s. */
export function downloadCalendar(fileName: string, text: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: CALENDAR_TYPE }));
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.rel = "noopener";
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), RELEASE_MS);
}
