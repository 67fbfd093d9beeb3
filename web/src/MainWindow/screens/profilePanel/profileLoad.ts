// The profile panel's three reads as one loaded form: get_me's fields, the
// work-room profile's ask-me-about, and the profile row's links and pet.

import type { Row } from "../../../client/contract";
import type { WorkroomProfile } from "../../backend/workroomApi";
import { isPetKind } from "../../onboarding/petChoices";
import { shownLink, type ProfileForm } from "./profileForm";

export interface LoadedProfile {
  /** As stored: links with their "https://". */
  saved: ProfileForm;
  petUnlocks: string[];
}

const text = (v: unknown) => (typeof v === "string" ? v : "");

export function loadedProfile(me: Row | null, extras: WorkroomProfile): LoadedProfile {
  const row = me ?? {};
  const cover = text(row.cover_theme);
  const unlocks = Array.isArray(row.pet_unlocks) ? row.pet_unlocks.filter((v): v is string => typeof v === "string") : [];
  return {
    saved: {
      name: text(row.name),
      profession: text(row.profession),
      workLine: text(row.work_line),
      askMeAbout: extras.askMeAbout,
      links: extras.links.filter((l): l is string => typeof l === "string" && l !== ""),
      pet: isPetKind(extras.pet) ? extras.pet : null,
      petName: extras.petName,
      cover: cover === "" ? null : cover,
    },
    petUnlocks: unlocks.length > 0 ? unlocks : extras.petUnlocks,
  };
}

/** The form as the panel shows it: each link without its "https://". */
export function shownForm(saved: ProfileForm): ProfileForm {
  return { ...saved, links: saved.links.map(shownLink) };
}
