// The gallery's sheets, in the order the rail lists them.

import type { ComponentType } from "react";
import { ButtonsSheet } from "./sheets/ButtonsSheet";
import { CharacterBuilderSheet } from "./sheets/CharacterBuilderSheet";
import { ChoicesSheet } from "./sheets/ChoicesSheet";
import { ContentSheet } from "./sheets/ContentSheet";
import { FeedbackSheet } from "./sheets/FeedbackSheet";
import { FieldsSheet } from "./sheets/FieldsSheet";
import { LabelsSheet } from "./sheets/LabelsSheet";
import { LayersSheet } from "./sheets/LayersSheet";
import { RoomChatSheet } from "./sheets/RoomChatSheet";
import { RoomDecorSheet } from "./sheets/RoomDecorSheet";
import { OnboardingStageSheet } from "./sheets/OnboardingStageSheet";
import { TokensSheet } from "./sheets/TokensSheet";

export interface GallerySheet {
  /** The sheet's name in the address (&sheet=) and in its screenshot's file name. */
  id: string;
  title: string;
  Sheet: ComponentType;
}

export const kitSheets: readonly GallerySheet[] = [
  { id: "tokens", title: "Tokens", Sheet: TokensSheet },
  { id: "buttons", title: "Buttons", Sheet: ButtonsSheet },
  { id: "fields", title: "Fields", Sheet: FieldsSheet },
  { id: "choices", title: "Choices", Sheet: ChoicesSheet },
  { id: "labels", title: "Pills, badges and heads", Sheet: LabelsSheet },
  { id: "content", title: "Cards, lists and tabs", Sheet: ContentSheet },
  { id: "feedback", title: "Loading, empty and errors", Sheet: FeedbackSheet },
  { id: "layers", title: "Dialogs, popovers and menus", Sheet: LayersSheet },
];

/**
 * The built screens, each with fixture data in each of its states (sign-in,
 * consent, legal notice, update gate, invite box, panel, overlay pop-ups,
 * update banner). Each screen's sheet is added here when the screen is
 * rebuilt with the kit.
 */
export const screenSheets: readonly GallerySheet[] = [
  { id: "room-decor", title: "Room decor", Sheet: RoomDecorSheet },
  { id: "room-chat", title: "Room chat", Sheet: RoomChatSheet },
  { id: "onboarding-stage", title: "Onboarding stage", Sheet: OnboardingStageSheet },
  { id: "character-builder", title: "Character builder", Sheet: CharacterBuilderSheet },
];
