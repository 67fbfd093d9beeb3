// The hover label lives in the kit; views that still import it from here get the same one.
export { Tooltip, tooltipPosition, TOOLTIP_DELAY_MS, TOOLTIP_EDGE_MARGIN, TOOLTIP_GAP } from "../ui/Tooltip";
