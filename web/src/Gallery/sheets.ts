// The gallery's sheets, in the order the rail lists them.

import { createElement, type ComponentType } from "react";
import { ADD_ROOM_SHEET } from "./screens/addRoomScreens";
import { BANNER_SHEET } from "./screens/bannerScreens";
import { FRAME_SHEET } from "./screens/frameScreens";
import { DECORATE_SHEET } from "./screens/decorateScreens";
import { GEMS_SHEET } from "./screens/gemScreens";
import { HISTORY_SHEET } from "./screens/historyScreens";
import { HOME_SHEET } from "./screens/homeScreens";
import { INVITE_SHEETS } from "./screens/inviteScreens";
import { INBOX_SHEETS } from "./screens/inboxScreens";
import { MAIN_WINDOW_SHEETS } from "./screens/mainWindowScreens";
import { MAKER_SHEET } from "./screens/makerScreens";
import { OVERLAY_SHEET } from "./screens/overlayScreens";
import { PANEL_SHEET } from "./screens/panelScreens";
import { PEOPLE_SHEET } from "./screens/peopleScreens";
import { PROFILE_PANEL_SHEET } from "./screens/profilePanelScreens";
import { RAIL_SHEET } from "./screens/railScreens";
import { ROOM_CONTROLS_SHEET } from "./screens/roomControlsScreens";
import { ROOM_PAGE_SHEET } from "./screens/roomPageScreens";
import { WORKROOM_SHEETS } from "./screens/workroomScreens";
import { SETTINGS_SHEET } from "./screens/settingsScreens";
import { ScreenSheet } from "./screens/ScreenSheet";
import type { ScreenSheetSpec, ScreenState } from "./screens/screenState";
import { ButtonsSheet } from "./sheets/ButtonsSheet";
import { CharacterBuilderSheet } from "./sheets/CharacterBuilderSheet";
import { ChoicesSheet } from "./sheets/ChoicesSheet";
import { ContentSheet } from "./sheets/ContentSheet";
import { ExploreSheet } from "./sheets/ExploreSheet";
import { FeedbackSheet } from "./sheets/FeedbackSheet";
import { FieldsSheet } from "./sheets/FieldsSheet";
import { LabelsSheet } from "./sheets/LabelsSheet";
import { LayersSheet } from "./sheets/LayersSheet";
import { PersonCardSheet } from "./sheets/PersonCardSheet";
import { QuickSwitcherSheet } from "./sheets/QuickSwitcherSheet";
import { RoomMusicSheet } from "./sheets/RoomMusicSheet";
import { PlanComposerSheet, ScheduleLineSheet, SessionCardSheet, UsualHoursSheet } from "./sheets/PlanSheets";
import { RoomChatSheet } from "./sheets/RoomChatSheet";
import { RoomScheduleSheet } from "./sheets/ScheduleSheets";
import { RoomDecorSheet } from "./sheets/RoomDecorSheet";
import { RoomPetsSheet } from "./sheets/RoomPetsSheet";
import { RoomSceneSheet } from "./sheets/RoomSceneSheet";
import { RoomSideSheet } from "./sheets/RoomSideSheet";
import { RoomThreadsSheet } from "./sheets/RoomThreadsSheet";
import { OnboardingStageSheet } from "./sheets/OnboardingStageSheet";
import { OnboardingStepsSheet } from "./sheets/OnboardingStepsSheet";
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

/** The built screens, each with fixture data in each of its states. */
export const SCREEN_SPECS: readonly ScreenSheetSpec[] = [
  ...MAIN_WINDOW_SHEETS,
  FRAME_SHEET,
  HOME_SHEET,
  ROOM_CONTROLS_SHEET,
  ROOM_PAGE_SHEET,
  ...WORKROOM_SHEETS,
  ...INVITE_SHEETS,
  ...INBOX_SHEETS,
  PANEL_SHEET,
  OVERLAY_SHEET,
  BANNER_SHEET,
  MAKER_SHEET,
  GEMS_SHEET,
  DECORATE_SHEET,
  PEOPLE_SHEET,
  PROFILE_PANEL_SHEET,
  SETTINGS_SHEET,
  RAIL_SHEET,
  ADD_ROOM_SHEET,
  HISTORY_SHEET,
];

export const screenSheets: readonly GallerySheet[] = [
  ...SCREEN_SPECS.map((spec) => ({
    id: spec.id,
    title: spec.title,
    Sheet: () => createElement(ScreenSheet, { spec }),
  })),
  { id: "room-scene", title: "Room scene", Sheet: RoomSceneSheet },
  { id: "room-pets", title: "Room pets and paper balls", Sheet: RoomPetsSheet },
  { id: "room-decor", title: "Room decor", Sheet: RoomDecorSheet },
  { id: "room-chat", title: "Room chat", Sheet: RoomChatSheet },
  { id: "room-threads", title: "Stuck chats and status conversations", Sheet: RoomThreadsSheet },
  { id: "room-side", title: "Room side column", Sheet: RoomSideSheet },
  { id: "person-card", title: "Person card", Sheet: PersonCardSheet },
  { id: "quick-switcher", title: "Quick switcher", Sheet: QuickSwitcherSheet },
  { id: "room-music", title: "Room music", Sheet: RoomMusicSheet },
  { id: "onboarding-stage", title: "Onboarding stage", Sheet: OnboardingStageSheet },
  { id: "character-builder", title: "Character builder", Sheet: CharacterBuilderSheet },
  { id: "onboarding-steps", title: "Onboarding steps", Sheet: OnboardingStepsSheet },
  { id: "plan-composer", title: "Plan composer", Sheet: PlanComposerSheet },
  { id: "session-card", title: "Session card", Sheet: SessionCardSheet },
  { id: "usual-hours", title: "When people are here", Sheet: UsualHoursSheet },
  { id: "schedule-line", title: "Schedule line", Sheet: ScheduleLineSheet },
  { id: "explore", title: "Explore and room settings", Sheet: ExploreSheet },
  { id: "room-schedule", title: "Room schedule", Sheet: RoomScheduleSheet },
];

export function screenState(id: string): ScreenState | undefined {
  for (const spec of SCREEN_SPECS) {
    const state = spec.states.find((s) => s.id === id);
    if (state) return state;
  }
  return undefined;
}
