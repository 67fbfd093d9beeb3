// Where each command runs, declared where its handler is registered. The
// order of the routes is the order dispatch tries them in (retry_verify,
// early, sign_out, chat, room gate, room-level, desk, busy); only the room
// gate depends on the state: without a room a room-bound command only
// explains that there is none.

import type { AppCommand, AppCommandType, CommandOf } from "../../shared/snapshot";

export const NO_ROOM_TEXT = "Join or start a room in the Rarederuza phone app first.";

export type Route = "retry_verify" | "early" | "sign_out" | "chat" | "gate" | "room" | "desk" | "busy";

/**
 * A command's declared route. Room-level, desk and busy commands may need a
 * room; "busy" ones show the busy flag while they run and report their
 * failure as the error.
 */
export type RouteSpec =
  { route: "retry_verify" | "early" | "sign_out" | "chat" } | { route: "room" | "desk" | "busy"; needsRoom?: boolean };

export type Handler = (command: AppCommand) => unknown;

export class CommandRoutes {
  private readonly entries = new Map<AppCommandType, { declared: RouteSpec; run: Handler }>();

  /** Adds or replaces the handler of a command type, with its route. */
  add<T extends AppCommandType>(type: T, declared: RouteSpec, run: (command: CommandOf<T>) => unknown): void {
    this.entries.set(type, { declared, run: run as Handler });
  }

  /** Unknown types take the busy route, where nothing runs. */
  routeOf(type: AppCommandType, hasRoom: boolean): Route {
    const entry = this.entries.get(type);
    if (!entry) return "busy";
    const { declared } = entry;
    if ("needsRoom" in declared && declared.needsRoom && !hasRoom) return "gate";
    return declared.route;
  }

  handler(type: AppCommandType): Handler | undefined {
    return this.entries.get(type)?.run;
  }
}
