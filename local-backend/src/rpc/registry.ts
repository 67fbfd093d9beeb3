import type { Backend } from "../context.js";
import type { Caller } from "../keys.js";
import { notAuthenticated, raise } from "../pgerror.js";

// Remote procedures by name with their named arguments. A call must name its
// arguments exactly: like the database, an unknown or missing argument means
// no such function.

export type Args = Record<string, unknown>;

export class Call {
  constructor(
    readonly b: Backend,
    readonly caller: Caller,
    readonly args: Args,
  ) {}

  /** The signed-in caller's id; anonymous callers are refused. */
  get uid(): string {
    if (this.caller.userId === null) notAuthenticated();
    return this.caller.userId;
  }

  has(name: string): boolean {
    return this.args[name] !== undefined && this.args[name] !== null;
  }

  text(name: string, opts: { max?: number; min?: number; optional?: boolean } = {}): string | null {
    const v = this.args[name];
    if (v === undefined || v === null) {
      if (opts.optional) return null;
      raise("invalid_input", `${name} is required`);
    }
    if (typeof v !== "string") raise("invalid_input", `${name} must be text`);
    const t = v.trim();
    if (/[\u0000-\u0008\u000b\u000c\u000e-\u001f\u007f]/.test(t)) raise("invalid_input", `${name} holds control characters`);
    if (opts.min !== undefined && t.length < opts.min) raise("invalid_input", `${name} is too short`);
    if (opts.max !== undefined && t.length > opts.max) raise("invalid_input", `${name} is too long`);
    return t;
  }

  requiredText(name: string, opts: { max?: number; min?: number } = {}): string {
    return this.text(name, opts) as string;
  }

  int(name: string, opts: { optional?: boolean; min?: number; max?: number } = {}): number | null {
    const v = this.args[name];
    if (v === undefined || v === null) {
      if (opts.optional) return null;
      raise("invalid_input", `${name} is required`);
    }
    const n = typeof v === "string" && v.trim() !== "" ? Number(v) : v;
    if (typeof n !== "number" || !Number.isInteger(n)) raise("invalid_input", `${name} must be a whole number`);
    if ((opts.min !== undefined && n < opts.min) || (opts.max !== undefined && n > opts.max)) raise("invalid_input", `${name} is out of range`);
    return n;
  }

  num(name: string, opts: { optional?: boolean } = {}): number | null {
    const v = this.args[name];
    if (v === undefined || v === null) {
      if (opts.optional) return null;
      raise("invalid_input", `${name} is required`);
    }
    const n = typeof v === "string" && v.trim() !== "" ? Number(v) : v;
    if (typeof n !== "number" || !Number.isFinite(n)) raise("invalid_input", `${name} must be a number`);
    return n;
  }

  bool(name: string): boolean {
    const v = this.args[name];
    if (typeof v !== "boolean") raise("invalid_input", `${name} must be true or false`);
    return v;
  }

  uuid(name: string, opts: { optional?: boolean } = {}): string | null {
    const v = this.args[name];
    if (v === undefined || v === null) {
      if (opts.optional) return null;
      raise("invalid_input", `${name} is required`);
    }
    if (typeof v !== "string" || !/^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i.test(v)) {
      raise("invalid_input", `${name} must be a uuid`);
    }
    return v.toLowerCase();
  }

  requiredUuid(name: string): string {
    return this.uuid(name) as string;
  }

  uuidList(name: string): string[] {
    const v = this.args[name];
    if (!Array.isArray(v)) raise("invalid_input", `${name} must be a list`);
    return v.map((item) => {
      if (typeof item !== "string") raise("invalid_input", `${name} must hold ids`);
      return item.toLowerCase();
    });
  }
}

export type Procedure = {
  params: Set<string>;
  required: Set<string>;
  run: (call: Call) => unknown;
};

export class Registry {
  readonly procedures = new Map<string, Procedure>();

  /** signature lists the argument names, "?" marking those that may be left out: "p_room, p_note?". */
  define(name: string, signature: string, run: (call: Call) => unknown): void {
    if (this.procedures.has(name)) throw new Error(`procedure ${name} defined twice`);
    const params = new Set<string>();
    const required = new Set<string>();
    for (const part of signature.split(",").map((s) => s.trim()).filter((s) => s !== "")) {
      const optional = part.endsWith("?");
      const p = optional ? part.slice(0, -1) : part;
      params.add(p);
      if (!optional) required.add(p);
    }
    this.procedures.set(name, { params, required, run });
  }
}
