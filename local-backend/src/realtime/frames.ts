// The wire format of the realtime socket. Protocol 2.0.0 sends text frames as
// [join_ref, ref, topic, event, payload] and client broadcasts as binary
// "user broadcast push" frames; protocol 1.0.0 sends JSON objects.

export type Frame = {
  join_ref: string | null;
  ref: string | null;
  topic: string;
  event: string;
  payload: unknown;
};

const USER_BROADCAST_PUSH = 3;
const JSON_ENCODING = 1;

export function decodeText(text: string, vsn: string): Frame | null {
  let data: unknown;
  try {
    data = JSON.parse(text);
  } catch {
    return null;
  }
  if (vsn.startsWith("2") && Array.isArray(data) && data.length === 5) {
    const [join_ref, ref, topic, event, payload] = data as unknown[];
    if (typeof topic !== "string" || typeof event !== "string") return null;
    return { join_ref: str(join_ref), ref: str(ref), topic, event, payload };
  }
  if (data && typeof data === "object" && !Array.isArray(data)) {
    const o = data as Record<string, unknown>;
    if (typeof o.topic !== "string" || typeof o.event !== "string") return null;
    return { join_ref: str(o.join_ref), ref: str(o.ref), topic: o.topic, event: o.event, payload: o.payload };
  }
  return null;
}

function str(v: unknown): string | null {
  return typeof v === "string" ? v : typeof v === "number" ? String(v) : null;
}

/** Decodes a client's binary broadcast into the frame its JSON form would have been. */
export function decodeBinary(buf: Buffer): Frame | null {
  if (buf.length < 7 || buf[0] !== USER_BROADCAST_PUSH) return null;
  const joinRefLen = buf[1]!;
  const refLen = buf[2]!;
  const topicLen = buf[3]!;
  const eventLen = buf[4]!;
  const metaLen = buf[5]!;
  const encoding = buf[6]!;
  let at = 7;
  const take = (n: number) => {
    const s = buf.subarray(at, at + n).toString("utf8");
    at += n;
    return s;
  };
  const joinRef = take(joinRefLen);
  const ref = take(refLen);
  const topic = take(topicLen);
  const userEvent = take(eventLen);
  const meta = take(metaLen);
  if (at > buf.length) return null;
  const rest = buf.subarray(at);
  let payload: unknown = rest;
  if (encoding === JSON_ENCODING) {
    try {
      payload = JSON.parse(rest.toString("utf8"));
    } catch {
      return null;
    }
  }
  const body: Record<string, unknown> = { type: "broadcast", event: userEvent, payload };
  if (meta !== "") {
    try {
      Object.assign(body, JSON.parse(meta));
    } catch {
      return null;
    }
  }
  return { join_ref: joinRef || null, ref: ref || null, topic, event: "broadcast", payload: body };
}

export function encode(frame: Frame, vsn: string): string {
  if (vsn.startsWith("2")) {
    return JSON.stringify([frame.join_ref, frame.ref, frame.topic, frame.event, frame.payload]);
  }
  return JSON.stringify(frame);
}
