export * from "./records";
export { orderBuddies, selectBuddies, effectiveQuiet, chipWidth, type Selection } from "./selection";
export { finishLayout, type PartialLayout } from "./finish";
export { layoutRow, layoutGrid, layoutHeads } from "./deskModes";
export { statusBubbles } from "./bubbles";
export { layoutBar, layoutStack, selfActionKinds, labelWidth } from "./barStack";
export { noticeHeight, placeNotice, placeNoticeOnPill, insertNotice } from "./notice";
export { placePanels, type PanelRequest } from "./panels";
export { hitRects, hitAt } from "./hits";
export { badgeLabel, badgeWidth, gripBadgeRect, senderBadgeRect } from "./badges";
export {
  clampZoom,
  zoomFromStorage,
  zoomByDrag,
  zoomByWheel,
  applyZoom,
  ZOOM_MIN,
  ZOOM_MAX,
  type ZoomDrag,
} from "./zoom";
export { layoutOverlay, type LayoutOptions } from "./layoutOverlay";
