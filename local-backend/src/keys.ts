import type { Clock } from "./clock.js";
import { verifyJwt, type JwtClaims } from "./jwt.js";
import type { Settings } from "./settings.js";

export type Role = "anon" | "authenticated" | "service_role";

export type Caller = {
  role: Role;
  userId: string | null;
  sessionId: string | null;
  claims: JwtClaims;
};

export type CallerCheck =
  | { ok: true; caller: Caller }
  | { ok: false; reason: "malformed" | "bad_signature" | "expired" | "bad_role" };

/** Reads the role and user behind a token the way the gateway and the database do. */
export class Keys {
  constructor(
    private readonly settings: Settings,
    private readonly clock: Clock,
  ) {}

  /** The role of a public API key, or null when it is not one of this service's keys. */
  apiKeyRole(key: string | null | undefined): "anon" | "service_role" | null {
    if (!key) return null;
    const check = verifyJwt(key, this.settings.jwtSecret, this.clock.nowSeconds());
    if (!check.ok) return null;
    const role = check.claims.role;
    return role === "anon" || role === "service_role" ? role : null;
  }

  /** The service's own key as a caller. */
  serviceCaller(): Caller {
    return { role: "service_role", userId: null, sessionId: null, claims: { role: "service_role" } };
  }

  caller(token: string): CallerCheck {
    const check = verifyJwt(token, this.settings.jwtSecret, this.clock.nowSeconds());
    if (!check.ok) return check;
    const { claims } = check;
    const role = claims.role;
    if (role === "anon" || role === "service_role") {
      return { ok: true, caller: { role, userId: null, sessionId: null, claims } };
    }
    if (role === "authenticated" && typeof claims.sub === "string" && claims.sub !== "") {
      return {
        ok: true,
        caller: {
          role,
          userId: claims.sub,
          sessionId: typeof claims.session_id === "string" ? claims.session_id : null,
          claims,
        },
      };
    }
    return { ok: false, reason: "bad_role" };
  }
}
