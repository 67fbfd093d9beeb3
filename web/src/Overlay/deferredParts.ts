// What the overlay draws only once there is something to show: the stage
// and the widget (the overlay stays hidden until its user holds a desk,
// which the main window's engine reports well after this page has booted),
// and what shows only once the user points at or clicks something: the
// cards, the quick reply, the mini chat, the menu and the tooltip. One chunk
// of their own (see lazyParts), out of the overlay's boot path.

export { Stage } from "./Stage";
export { OverlayWidget } from "../shared/overlayWidget/OverlayWidget";
export { BuddyCard } from "./parts/BuddyCard";
export { ListCard } from "./parts/ListCard";
export { MiniChat } from "./parts/MiniChat";
export { QuickReply } from "./parts/QuickReply";
export { OverlayMenu } from "./OverlayMenu";
export { OverlayTooltip } from "./tooltip/OverlayTooltip";
