#pragma once
// Where the overlay stands and how large it is, as pure functions of a
// display's frame, the window's rectangle and the wanted size (all logical
// points).

#include "overlay/records.h"

namespace rdz::overlay {

inline constexpr double kSideMargin = 12;       // desk and stack x, stack snapping
inline constexpr double kDeskBottomMargin = 4;  // desk y
inline constexpr double kBarTopOffset = 34;     // bar y
inline constexpr double kMinUserWidth = 120;
inline constexpr double kMinUserHeight = 48;
inline constexpr double kMaxUserWidth = 900;
inline constexpr double kMaxUserHeight = 600;
inline constexpr double kCentreFactor = 0.5;
// Moves closer than this to where the program put the window are its own;
// a stack closer than this to its snap place is not moved.
inline constexpr double kMoveThreshold = 1.0;

struct Place {
  double x = 0;
  double y = 0;
  bool operator==(const Place&) const = default;
};

struct Extent {
  double w = 0;
  double h = 0;
  bool operator==(const Extent&) const = default;
};

// lo when the window does not fit (the left or top edge wins), else v
// clamped into [lo, hi].
double clamp_axis(double v, double lo, double hi);

// Keeps a w × h window at (x, y) inside the frame.
Place clamp_into(const Frame& frame, Place p, Extent size);

// The default place of each style, clamped.
Place default_for(OverlayStyle style, const Frame& frame, Extent size);

// Desk style with a user size: at least the user's size as far as the display
// allows, more when the page needs it, never more than the display.
Extent desk_style_size(const UserSize& user, Extent requested, const Frame& frame);

// A user size applied as it is: within the user limits and the display.
Extent direct_user_size(const UserSize& user, const Frame& frame);

// Resizes a window around the corner it stands in: the edge nearer the
// display's side stays.
Place anchored(const Frame& frame, const Rect& from, Extent size);

// A dropped stack goes to the nearer side edge of its display; y is kept.
Place stack_snap(const Frame& frame, const Rect& at);

// The old position file's corner and distances from that corner's edges.
Place legacy_place(Corner corner, double dx, double dy, const Frame& frame, Extent size);

// Sizes a page asks for, kept within what the window system can take; inside
// that range they pass unchanged.
Extent within_window_limits(Extent requested);

}  // namespace rdz::overlay
