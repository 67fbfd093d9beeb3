#pragma once
// The overlay's window on a screen without a compositing manager: there its
// clear parts would show black, so the window keeps only the rectangles the
// page declares (what it draws and makes clickable, overlay_layout's
// rectangles). Its size and place stay what the layout gave it. With a
// compositing manager the whole window is there and the desktop shows
// through its clear parts.

#include "base/result.h"
#include "overlay/overlay.h"

namespace rdz::overlay {

// Shapes the window for the screen as it is now, from the latest layout's
// rectangles. Nothing to do without the window.
Status apply_shape(Overlay& overlay);

// Shapes the window again whenever a compositing manager starts or stops.
void follow_compositing(Overlay& overlay);

}  // namespace rdz::overlay
