#pragma once
// The panel's window on a screen without a compositing manager: its clear
// margin would show black, so the window keeps only the rounded card the
// panel's page draws. With a compositing manager the whole window is there
// and the card's shadow falls on the desktop.

#include <vector>

#include "base/result.h"
#include "platform/platform.h"
#include "tray/panel.h"

namespace rdz::tray {

// The card as the panel's page draws it (web/src/Panel/panel.css): inset from
// the window's edges by the margin its shadow needs, with the kit's card corners.
inline constexpr double kCardInset = 6;
inline constexpr double kCardRadius = 14;

// Rectangles of whole points that together cover a rounded rectangle: the
// straight middle, and a band for each run of corner rows of equal width
// (a row holds the points whose centres lie inside the rounding).
std::vector<platform::Rect> rounded_rect(const platform::Rect& box, double radius);

// Shapes the panel's window for the screen as it is now.
Status apply_panel_shape(const PanelHost& host);

// Shapes it again whenever a compositing manager starts or stops.
void follow_compositing(const PanelHost& host);

}  // namespace rdz::tray
