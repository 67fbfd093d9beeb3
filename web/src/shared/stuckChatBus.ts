// The page's bus for stuck-chat and status-reply news that arrives on the
// room channel. The room channel publishes; thread views listen.

export type StuckChatEvent =
  | { kind: "message"; threadId: string }
  | { kind: "solved" | "congrats"; threadId: string; userId: string | null }
  | { kind: "status_reply" };

type Listener = (event: StuckChatEvent) => void;

const listeners = new Set<Listener>();

export function subscribe(listener: Listener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function publishStuckChat(event: StuckChatEvent): void {
  for (const listener of [...listeners]) {
    try {
      listener(event);
    } catch (error) {
      console.warn("stuck chat: a listener failed", error);
    }
  }
}

/** The bus event of a room broadcast, or null for other events and payloads without a text thread_id. */
export function stuckChatEventOf(event: string, payload: unknown): StuckChatEvent | null {
  if (event === "status_reply") return { kind: "status_reply" };
  const p = (payload ?? {}) as Record<string, unknown>;
  if (typeof p.thread_id !== "string") return null;
  const userId = typeof p.user_id === "string" ? p.user_id : null;
  switch (event) {
    case "stuck_thread_message":
      return { kind: "message", threadId: p.thread_id };
    case "stuck_thread_solved":
      return { kind: "solved", threadId: p.thread_id, userId };
    case "stuck_thread_congrats":
      return { kind: "congrats", threadId: p.thread_id, userId };
    default:
      return null;
  }
}
