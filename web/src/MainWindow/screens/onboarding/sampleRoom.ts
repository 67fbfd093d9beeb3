// The room the welcome step shows: five people at their desks, one stuck,
// one celebrating a win, the others at work, so a newcomer sees at a glance
// what a room is like.

import type { Look } from "../../../shared/snapshot";
import { STAGE_TEXTS } from "./stageTexts";

export type SampleStatus = "stuck" | "celebrating" | "working";

export interface SamplePerson {
  name: string;
  status: SampleStatus;
  bubble: string | null;
  look: Look;
  /** Where the desk stands, as a fraction of the stage's width. */
  x: number;
  row: "back" | "front";
}

const look = (
  gender: Look["gender"],
  hair: string,
  hairColour: string,
  facial: string,
  accessory: string,
  skin: string,
): Look => ({ gender, hair, hairColour, facial, accessory, skin, outfit: "grey" });

export const SAMPLE_ROOM: readonly SamplePerson[] = [
  {
    name: "Amara",
    status: "stuck",
    bubble: null,
    look: look("f", "wavy", "black", "none", "glasses", "s6"),
    x: 0.18,
    row: "back",
  },
  {
    name: "Leo",
    status: "working",
    bubble: STAGE_TEXTS.sampleBubble,
    look: look("m", "crop", "darkbrown", "beard", "none", "s3"),
    x: 0.5,
    row: "back",
  },
  {
    name: "Hana",
    status: "working",
    bubble: null,
    look: look("f", "bob", "auburn", "none", "phones", "s2"),
    x: 0.82,
    row: "back",
  },
  {
    name: "Kofi",
    status: "celebrating",
    bubble: null,
    look: look("m", "curly", "black", "none", "cap", "s5"),
    x: 0.33,
    row: "front",
  },
  {
    name: "Greta",
    status: "working",
    bubble: null,
    look: look("f", "pony", "blonde", "none", "none", "s1"),
    x: 0.67,
    row: "front",
  },
];
