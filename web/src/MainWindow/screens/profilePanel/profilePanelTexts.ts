// The profile panel's and the pet picker's words.

import type { PetKind } from "../../../shared/pets";
import { PET_TEXTS } from "../../onboarding/petChoices";

export const PANEL_TEXTS = {
  heading: "Profile",
  loading: "Loading your profile…",
  loadFailed: "Your profile didn't load.",
  tryAgain: "Try again",
  name: "Name",
  profession: "What do you do?",
  professionSuggestions: "Suggestions",
  workLine: "What are you building?",
  askMeAbout: "Ask me about · Optional",
  linksLegend: "Links · up to 3 · only your rooms see these",
  link: (n: number) => `Link ${n}`,
  linkPlaceholder: "Paste a link",
  removeLink: "Remove link",
  addLink: "Add a link",
  linksHint: "Works with Instagram, LinkedIn, X, TikTok, GitHub, Dribbble and any website.",
  pet: "Pet",
  noPet: "No pet",
  petLine: "Pick one to sit beside your desk.",
  change: "Change",
  cover: "Cover scene",
  coverHint: "Shown behind you on your profile.",
  useRoomScene: "Use my room's scene",
  saved: "Saved.",
  note: "These details appear on your profile. Today's work belongs in Update status.",
  unsaved: "Unsaved changes",
  discard: "Discard",
  save: "Save profile",
  saving: "Saving…",
  nameError: "Add a name, up to 30 letters.",
  professionError: "Say what you do, up to 60 letters.",
  askMeAboutError: "Keep it under 160 characters.",
  linkError: "That isn't a web link. Try https://…",
  tooManyLinks: "Up to 3 links. Remove one to add another.",
  petNameError: "Keep the pet name under 24 characters.",
} as const;

export const PICKER_TEXTS = {
  title: "Pick your pet",
  subtitle: "It sits beside your desk, even when others are in the room.",
  basePets: "Base pets",
  yourPets: "Your pets",
  yourPet: "Your pet",
  yourPetsNote: "Pets you make from a photo show up here.",
  noPet: "No pet",
  nameLabel: (kind: PetKind) => `Name your ${kind} · Optional`,
  done: "Done",
  close: "Close",
  loadFailed: "Your pets didn't load.",
} as const;

export const petName = (kind: PetKind): string => PET_TEXTS[kind].name;
export const petPlaceholder = (kind: PetKind): string => PET_TEXTS[kind].suggestedName;
