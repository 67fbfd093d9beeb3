// The frame's page table: one entry per page the main area can show, and
// the dialog slots the frame mounts beside the page. A page lands by filling
// its entry with a lazily loaded place, e.g.
//   tasks: { title: "Tasks", page: lazyPlace(() => import("../screens/tasks/TasksScreen").then((m) => m.TasksScreen)) },
// and receives `PlaceProps`. An entry without a page shows as an empty region
// named by its title.

import type { ComponentType, ReactNode } from "react";
import type {
  AddRoomDialogProps,
  FeedbackDialogProps,
  FriendInviteDialogProps,
  InviteChooserProps,
  LinkDialogProps,
  PaletteProps,
  PlaceProps,
  RoomInviteDialogProps,
} from "./frameControls";
import { FeedbackPlace } from "../screens/feedback/feedbackPlace";
import { HistoryPlace } from "../screens/history/historyPlace";
import { ProfilePlace } from "../screens/profile/profilePlace";
import { RailGemBadge } from "../gems/GemBadge";
import { GemsPlace } from "../screens/gems/gemsPlace";
import { SettingsPlace } from "../screens/settings/settingsPlace";
import { StorePlace } from "../screens/gems/storePlace";
import { TasksPlace } from "../screens/tasks/tasksPlace";
import { FRAME_TEXTS } from "./frameTexts";
import { lazyDialog, lazyPlace } from "./lazyPlace";
import { GEMS_ROUTE, tabRoute, type PageKey } from "./mainRoute";

export interface PageEntry {
  /** The page's name: the region's label, and its heading while the page is not there. */
  title: string;
  page: ComponentType<PlaceProps> | null;
}

// The pages that take their own props, given theirs from the frame's.
function TasksPage(_props: PlaceProps) {
  return <TasksPlace />;
}

function ProfilePage({ frame }: PlaceProps) {
  return <ProfilePlace onSettings={() => frame.go(tabRoute("settings"))} />;
}

function StorePage({ frame }: PlaceProps) {
  return <StorePlace onGetGems={() => frame.go(GEMS_ROUTE)} onOpenRoom={(roomId) => frame.switchRoom(roomId)} />;
}

function GemsPage({ frame }: PlaceProps) {
  return (
    <GemsPlace onSettings={() => frame.go(tabRoute("settings"))} onOpenRoom={(roomId) => frame.switchRoom(roomId)} />
  );
}

function SettingsPage({ frame, analytics }: PlaceProps) {
  return <SettingsPlace analytics={analytics} onOpenGems={() => frame.go(GEMS_ROUTE)} />;
}

function HistoryPage({ frame }: PlaceProps) {
  return <HistoryPlace onAddRoom={() => frame.openAddRoom("code")} />;
}

function FeedbackPage({ state, frame }: PlaceProps) {
  const target = state.feedback;
  return <FeedbackPlace startKind={target.kind} from={target.from} onClose={() => frame.go(target.back)} />;
}

export const PAGE_TABLE: Readonly<Record<PageKey, PageEntry>> = {
  home: { title: "Home", page: lazyPlace(() => import("../screens/home/HomePlace").then((m) => m.HomePlace)) },
  history: { title: "History", page: HistoryPage },
  room: { title: FRAME_TEXTS.room, page: lazyPlace(() => import("./RoomPlace").then((m) => m.RoomPlace)) },
  explore: {
    title: "Explore",
    page: lazyPlace(() => import("../screens/explore/ExplorePlace").then((m) => m.ExplorePlace)),
  },
  people: {
    title: "People",
    page: lazyPlace(() => import("../screens/people/peoplePlace").then((m) => m.PeoplePlace)),
  },
  settings: { title: "Settings", page: SettingsPage },
  gems: { title: "Gems", page: GemsPage },
  feedback: { title: "Feedback", page: FeedbackPage },
  tasks: { title: "Tasks", page: TasksPage },
  store: { title: "Store", page: StorePage },
  profile: { title: "Profile", page: ProfilePage },
};

/** The dialogs the frame keeps mounted while open; an empty slot shows nothing. */
export interface DialogSlots {
  addRoom: ComponentType<AddRoomDialogProps> | null;
  feedback: ComponentType<FeedbackDialogProps> | null;
  /** The three invite dialogs mount only while there is a room. */
  inviteChooser: ComponentType<InviteChooserProps> | null;
  roomInvite: ComponentType<RoomInviteDialogProps> | null;
  friendInvite: ComponentType<FriendInviteDialogProps> | null;
  palette: ComponentType<PaletteProps> | null;
  /** Pending "invite", "friend" and "code" links. While empty, the frame marks such a link done at once. */
  links: ComponentType<LinkDialogProps> | null;
}

const FeedbackDialog = lazyDialog(() =>
  import("../screens/feedback/FeedbackDialog").then(
    (m) =>
      function FrameFeedbackDialog({ onClose }: FeedbackDialogProps) {
        return <m.FeedbackDialog onClose={onClose} />;
      },
  ),
);

const InviteChooserDialog = lazyDialog(() => import("../screens/invite/inviteSlots").then((m) => m.ChooserSlot));
const RoomInviteDialog = lazyDialog(() => import("../screens/invite/inviteSlots").then((m) => m.RoomInviteSlot));
const FriendInviteDialog = lazyDialog(() => import("../screens/invite/inviteSlots").then((m) => m.FriendInviteSlot));
const AddRoomDialog = lazyDialog(() => import("../screens/addRoom/AddRoomDialog").then((m) => m.AddRoomDialog));
const PaletteDialog = lazyDialog(() => import("../screens/switcher/PaletteSlot").then((m) => m.PaletteSlot));
const InviteLinks = lazyDialog(() => import("../screens/invite/InviteLinkDialogs").then((m) => m.InviteLinkDialogs));

export const DIALOG_SLOTS: Readonly<DialogSlots> = {
  addRoom: AddRoomDialog,
  feedback: FeedbackDialog,
  inviteChooser: InviteChooserDialog,
  roomInvite: RoomInviteDialog,
  friendInvite: FriendInviteDialog,
  palette: PaletteDialog,
  links: InviteLinks,
};

/** Pieces other features hang on the frame. */
export interface FrameSlots {
  /** Wraps the whole frame: the plans context and the schedule opener. */
  wrap: ComponentType<{ children: ReactNode }> | null;
  /** Above the home and room pages: the notifications nudge. */
  nudge: ComponentType<{ onSettings: () => void }> | null;
  /** On the room place: the room music's player, and its button for the scene's corner. */
  music: ComponentType | null;
  musicButton?: ComponentType | null;
  /** Beside the rail's Store tab: the gem balance. */
  storeBadge?: ComponentType | null;
}

const Nudge = lazyDialog(() => import("../screens/people/NotifyNudge").then((m) => m.NotifyNudge));
const RoomMusic = lazyDialog(() => import("../music/RoomMusicSlot").then((m) => m.RoomMusicSlot));
const RoomMusicButton = lazyDialog(() => import("../music/RoomMusicSlot").then((m) => m.RoomMusicButton));

export const FRAME_SLOTS: Readonly<FrameSlots> = {
  wrap: null,
  nudge: Nudge,
  music: RoomMusic,
  musicButton: RoomMusicButton,
  storeBadge: RailGemBadge,
};
