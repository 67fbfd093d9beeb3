// The profile form's rules: the limits, how a typed link becomes the address
// that is stored, the checks on save (first failure wins), and which writes a
// save needs.

import { characterCount } from "../../../ui/Field";
import type { PetKind } from "../../../shared/pets";
import { searchProfessions } from "../../onboarding/professions";
import { PANEL_TEXTS as T } from "./profilePanelTexts";

export const PROFILE_LIMITS = {
  name: 30,
  profession: 60,
  workLine: 60,
  askMeAbout: 160,
  links: 3,
  petName: 24,
  linkMin: 12,
  linkMax: 200,
} as const;

export const PROFESSION_SUGGESTIONS = 6;

export interface ProfileForm {
  name: string;
  profession: string;
  workLine: string;
  askMeAbout: string;
  /** As typed: the rows of the links block. */
  links: string[];
  pet: PetKind | null;
  petName: string;
  /** A theme id, or null for the room's own scene. */
  cover: string | null;
}

// A control character (the C0 and C1 ranges and DEL).
const CONTROL = /\p{Cc}/u;
const SCHEME_WITH_SLASHES = /^([a-z][a-z0-9+.-]*):\/\//i;
const SCHEME_LIKE = /^[a-z][a-z0-9+.-]*:/i;
const HOST = /^((?:[a-z0-9-]+\.)+[a-z]{2,})(:[0-9]{1,5})?$/i;

/** The stored form of a typed link ("https://", the host in lower case, no trailing slash), or null when it is none. */
export function normaliseLink(typed: string): string | null {
  let text = typed.trim();
  if (text === "" || /\s/.test(text) || text.includes("\\") || CONTROL.test(text)) return null;
  const scheme = SCHEME_WITH_SLASHES.exec(text);
  if (scheme) {
    if (scheme[1]!.toLowerCase() !== "https") return null;
    text = text.slice(scheme[0].length);
  } else {
    // "mailto:", "javascript:" and the like; "host:8080" is a host with a port.
    const prefix = SCHEME_LIKE.exec(text);
    if (prefix && !/^[0-9]/.test(text.slice(prefix[0].length))) return null;
  }
  const end = text.search(/[/?#]/);
  const hostPart = end === -1 ? text : text.slice(0, end);
  const rest = end === -1 ? "" : text.slice(end);
  if (hostPart.includes("@")) return null;
  const host = HOST.exec(hostPart);
  if (!host) return null;
  const link = `https://${host[1]!.toLowerCase()}${host[2] ?? ""}${rest}`.replace(/\/+$/, "");
  const length = characterCount(link);
  return length >= PROFILE_LIMITS.linkMin && length <= PROFILE_LIMITS.linkMax ? link : null;
}

/** A stored link as its row shows it: without "https://". */
export function shownLink(link: string): string {
  return link.replace(/^https:\/\//i, "");
}

export type FormField = "name" | "profession" | "askMeAbout" | "links" | "petName";

export type Checked =
  | { ok: true; values: ProfileForm }
  | { ok: false; field: FormField; message: string; /** The link row at fault. */ row?: number };

const tooLong = (text: string, limit: number) => characterCount(text) > limit;

/** The form checked for saving: the first failure, or the values to store (trimmed, links normalised once each). */
export function checkForm(form: ProfileForm): Checked {
  const name = form.name.trim();
  if (name === "" || tooLong(name, PROFILE_LIMITS.name)) return { ok: false, field: "name", message: T.nameError };
  const profession = form.profession.trim();
  if (profession === "" || tooLong(profession, PROFILE_LIMITS.profession))
    return { ok: false, field: "profession", message: T.professionError };
  const askMeAbout = form.askMeAbout.trim();
  if (tooLong(askMeAbout, PROFILE_LIMITS.askMeAbout))
    return { ok: false, field: "askMeAbout", message: T.askMeAboutError };
  const links: string[] = [];
  for (const [row, typed] of form.links.entries()) {
    if (typed.trim() === "") continue;
    const link = normaliseLink(typed);
    if (!link) return { ok: false, field: "links", message: T.linkError, row };
    if (!links.includes(link)) links.push(link);
  }
  if (links.length > PROFILE_LIMITS.links) return { ok: false, field: "links", message: T.tooManyLinks };
  const petName = form.petName.trim();
  if (tooLong(petName, PROFILE_LIMITS.petName)) return { ok: false, field: "petName", message: T.petNameError };
  return {
    ok: true,
    values: { ...form, name, profession, workLine: form.workLine.trim(), askMeAbout, links, petName },
  };
}

const sameList = (a: readonly string[], b: readonly string[]) => a.length === b.length && a.every((v, i) => v === b[i]);

/** Whether the form differs from the one loaded (the save bar shows while it does). */
export function formChanged(form: ProfileForm, loaded: ProfileForm): boolean {
  return (
    form.name !== loaded.name ||
    form.profession !== loaded.profession ||
    form.workLine !== loaded.workLine ||
    form.askMeAbout !== loaded.askMeAbout ||
    !sameList(form.links, loaded.links) ||
    form.pet !== loaded.pet ||
    form.petName !== loaded.petName ||
    form.cover !== loaded.cover
  );
}

export interface WritePlan {
  workroom: { name: string; profession: string; workLine: string; askMeAbout: string };
  /** update_profile's arguments, when any of them changed. */
  extras: { links?: string[]; pet?: PetKind; petName?: string } | null;
  clearPet: boolean;
  refreshRoom: boolean;
  /** The new cover (null for the room's scene), when it changed. */
  cover: { theme: string | null } | null;
}

/** The writes that store checked values over the saved ones, in the order they run. */
export function writePlan(values: ProfileForm, saved: ProfileForm): WritePlan {
  const linksChanged = !sameList(values.links, saved.links);
  const petRemoved = saved.pet !== null && values.pet === null;
  const petChosen = values.pet !== null && values.pet !== saved.pet;
  const nameChanged = values.pet !== null && values.petName !== saved.petName;
  const extras: NonNullable<WritePlan["extras"]> = {};
  if (linksChanged) extras.links = values.links;
  if (petChosen) extras.pet = values.pet!;
  if (nameChanged) extras.petName = values.petName;
  return {
    workroom: {
      name: values.name,
      profession: values.profession,
      workLine: values.workLine,
      askMeAbout: values.askMeAbout,
    },
    extras: linksChanged || petChosen || nameChanged ? extras : null,
    clearPet: petRemoved,
    refreshRoom: petChosen || nameChanged || petRemoved,
    cover: values.cover !== saved.cover ? { theme: values.cover } : null,
  };
}

/** Up to six professions for what is typed; none for an empty field. */
export function professionSuggestions(typed: string): string[] {
  return typed.trim() === "" ? [] : searchProfessions(typed, PROFESSION_SUGGESTIONS);
}

/** Whether the save bar's "Save profile" can be pressed. */
export function canSave(form: ProfileForm, saving: boolean): boolean {
  return !saving && form.name.trim() !== "" && form.profession.trim() !== "";
}
