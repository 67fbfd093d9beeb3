// A cheer shown as toggled the moment it is pressed, put back if the call
// fails. The chat's status rows and the thread cards share it.

export interface CheerState {
  cheeredByMe: boolean;
  cheerNames: readonly string[];
}

export interface PendingCheer {
  before: CheerState;
  shown: CheerState;
  pending: boolean;
  error: string | null;
}

/** Turns the user's own cheer on or off, with their name ("You") added or removed. */
export function toggledCheer(state: CheerState, myName = "You"): CheerState {
  if (state.cheeredByMe) return { cheeredByMe: false, cheerNames: state.cheerNames.filter((n) => n !== myName) };
  return { cheeredByMe: true, cheerNames: [...state.cheerNames, myName] };
}

export function startCheer(before: CheerState, myName?: string): PendingCheer {
  return { before, shown: toggledCheer(before, myName), pending: true, error: null };
}

export function confirmCheer(state: PendingCheer): PendingCheer {
  return { ...state, pending: false };
}

export function failCheer(state: PendingCheer, error: string): PendingCheer {
  return { before: state.before, shown: state.before, pending: false, error };
}

export function shownCheer(state: PendingCheer | null | undefined, fallback: CheerState): CheerState {
  return state ? state.shown : fallback;
}
