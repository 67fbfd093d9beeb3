// What the overlay shows only once the user points at or clicks something:
// the cards, the quick reply, the mini chat, the menu and the tooltip. One
// chunk of their own (see lazyPopups), out of the overlay's boot path.

export { BuddyCard } from "./parts/BuddyCard";
export { ListCard } from "./parts/ListCard";
export { MiniChat } from "./parts/MiniChat";
export { QuickReply } from "./parts/QuickReply";
export { OverlayMenu } from "./OverlayMenu";
export { OverlayTooltip } from "./tooltip/OverlayTooltip";
