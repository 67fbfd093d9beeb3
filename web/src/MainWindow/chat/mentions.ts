// How a person is named in a message: each member's "@Name" token (namesakes
// numbered in seat order), the mention being typed before the caret, the
// names the picker offers, and a body split into plain text and mentions.
// The backend finds the people a message mentions by the same rules, so the
// highlighted @Sam2 and the notification name one person.

import type { ChatAuthor, Look } from "../../shared/snapshot";

/** The longest query the picker still follows, in characters. */
export const MAX_QUERY = 30;
/** The most names the picker offers. */
export const MAX_CANDIDATES = 5;

export interface MentionPerson {
  id: string;
  name: string;
  /** 0 when unknown. */
  seat: number;
  avatarId: number;
  look: Look | null;
}

export interface MentionToken {
  member: MentionPerson;
  token: string;
}

export interface ActiveMention {
  /** Where the "@" stands in the text. */
  start: number;
  /** What stands between the "@" and the caret. */
  query: string;
}

export interface MentionCandidate {
  userId: string;
  name: string;
  token: string;
  avatarId: number;
  look: Look | null;
}

export interface MessageSegment {
  text: string;
  mention?: { userId: string; isMe: boolean };
}

/** The chat's authors, in the map's order. */
export function mentionPeople(authors: Readonly<Record<string, ChatAuthor>>): MentionPerson[] {
  return Object.entries(authors).map(([id, a]) => ({
    id,
    name: a.name,
    seat: a.seat ?? 0,
    avatarId: a.avatarId ?? 1,
    look: a.look ?? null,
  }));
}

const WORD = /^[\p{L}\p{N}_]$/u;

/** A letter, a number or "_", judged on one whole character. */
export function isWordChar(char: string | undefined): boolean {
  return char !== undefined && char !== "" && WORD.test(char);
}

const isHigh = (code: number) => code >= 0xd800 && code <= 0xdbff;
const isLow = (code: number) => code >= 0xdc00 && code <= 0xdfff;

/** The whole character that ends just before `index`. */
function charBefore(text: string, index: number): string | undefined {
  if (index <= 0) return undefined;
  if (index >= 2 && isLow(text.charCodeAt(index - 1)) && isHigh(text.charCodeAt(index - 2)))
    return text.slice(index - 2, index);
  return text[index - 1];
}

/** The whole character that starts at `index`. */
function charAt(text: string, index: number): string | undefined {
  const code = text.codePointAt(index);
  return code === undefined ? undefined : String.fromCodePoint(code);
}

const byText = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

/** The first of a name (case aside) by seat, then user id, is "@Name"; the next "@Name2", and so on. */
export function buildMentionTokens(people: readonly MentionPerson[]): MentionToken[] {
  const groups = new Map<string, MentionPerson[]>();
  for (const person of people) {
    const key = person.name.toLowerCase();
    groups.set(key, [...(groups.get(key) ?? []), person]);
  }
  const tokenOf = new Map<MentionPerson, string>();
  for (const group of groups.values()) {
    [...group]
      .sort((a, b) => a.seat - b.seat || byText(a.id, b.id))
      .forEach((person, i) => tokenOf.set(person, `@${person.name}${i === 0 ? "" : String(i + 1)}`));
  }
  return people.map((member) => ({ member, token: tokenOf.get(member)! }));
}

/** The mention the caret stands in: after an "@" that starts a word, on one line, at most 30 characters long. */
export function findActiveMention(text: string, caret: number): ActiveMention | null {
  const before = text.slice(0, caret);
  const start = before.lastIndexOf("@");
  if (start < 0 || isWordChar(charBefore(before, start))) return null;
  const query = before.slice(start + 1);
  if (/[\r\n]/.test(query) || Array.from(query).length > MAX_QUERY) return null;
  return { start, query };
}

/** Everyone but the user whose name or token starts with the query, by name, seat and id; five at most. */
export function mentionCandidates(
  people: readonly MentionPerson[],
  myId: string | null,
  query: string,
): MentionCandidate[] {
  const q = query.toLowerCase();
  return buildMentionTokens(people)
    .filter(({ member }) => member.id !== myId)
    .filter(
      ({ member, token }) => member.name.toLowerCase().startsWith(q) || token.slice(1).toLowerCase().startsWith(q),
    )
    .sort(
      (a, b) =>
        byText(a.member.name.toLowerCase(), b.member.name.toLowerCase()) ||
        a.member.seat - b.member.seat ||
        byText(a.member.id, b.member.id),
    )
    .slice(0, MAX_CANDIDATES)
    .map(({ member, token }) => ({
      userId: member.id,
      name: member.name,
      token,
      avatarId: member.avatarId,
      look: member.look,
    }));
}

/** The text with the pick's token in place of the mention, and the caret after the space that follows it. */
export function applyMention(
  text: string,
  active: ActiveMention,
  candidate: Pick<MentionCandidate, "token">,
  caret: number,
): { text: string; caret: number } {
  const before = text.slice(0, active.start);
  const after = text.slice(caret);
  const space = after.startsWith(" ") ? "" : " ";
  return {
    text: `${before}${candidate.token}${space}${after}`,
    caret: before.length + candidate.token.length + 1,
  };
}

/** The body as plain runs and mentions; at each "@" that starts a word, the longest token that ends a word. */
export function splitMentions(body: string, people: readonly MentionPerson[], myId: string | null): MessageSegment[] {
  const segments: MessageSegment[] = [];
  if (!body.includes("@")) return body === "" ? [] : [{ text: body }];
  const tokens = buildMentionTokens(people).filter(({ token }) => token.length > 1);
  let plain = "";
  let i = 0;
  while (i < body.length) {
    if (body[i] === "@" && !isWordChar(charBefore(body, i))) {
      let best: MentionToken | null = null;
      for (const t of tokens) {
        if (best && t.token.length <= best.token.length) continue;
        if (body.slice(i, i + t.token.length).toLowerCase() !== t.token.toLowerCase()) continue;
        if (isWordChar(charAt(body, i + t.token.length))) continue;
        best = t;
      }
      if (best) {
        if (plain !== "") segments.push({ text: plain });
        plain = "";
        const id = best.member.id;
        segments.push({ text: body.slice(i, i + best.token.length), mention: { userId: id, isMe: id === myId } });
        i += best.token.length;
        continue;
      }
    }
    plain += body[i];
    i += 1;
  }
  if (plain !== "") segments.push({ text: plain });
  return segments;
}
