/*
 * Works out window places and sizes as plain arithmetic on a display's frame; no real window is
 * read or moved here. Callers need the size first, because places at the right and bottom edges
 * are computed from it. Places are worked out axis by axis and then clamped, so a window larger
 * than the frame lands on its left or top edge.
 */
#include "overlay/placement.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

namespace rdz::overlay {
namespace {

// The display is applied last and so beats the minimum: with limits 120 to 900 on a display 100
// wide, 50 becomes 120 and then 100.
double within_user_limits(double v, double lo, double hi, double display) {
  return std::min(std::min(std::max(v, lo), hi), display);
}

// Keeps the left (top) edge when the window's centre is before the display's
// middle, else the right (bottom) edge.
double anchored_axis(double lo, double hi, double at, double was, double now) {
  if (lo > hi - now) return lo;
  double middle = (lo + hi) * kCentreFactor;
  double centre = at + was * kCentreFactor;
  // With a frame from 0 to 1000, a window at 700 growing from 200 to 300 has its centre at 800, so
  // its right edge stays at 900 and it moves to 600. A centre exactly on the middle keeps the
  // right or bottom edge, which agrees with corner_of.
  double v = middle > centre ? at : at + was - now;
  return clamp_axis(v, lo, hi - now);
}

double within_limit(double v) {
  // NaN and anything below one point become one point.
  if (!(v >= 1)) return 1;
  return std::min(v, platform::kMaxWindowExtent);
}

}  // namespace

double clamp_axis(double v, double lo, double hi) {
  if (lo > hi) return lo;
  // The argument order matters: std::max(lo, v) gives lo when v is NaN.
  return std::min(std::max(lo, v), hi);
}

Place clamp_into(const Frame& frame, Place p, Extent size) {
  return {clamp_axis(p.x, frame.left, frame.right - size.w), clamp_axis(p.y, frame.top, frame.bottom - size.h)};
}

Place default_for(OverlayStyle style, const Frame& frame, Extent size) {
  Place p;
  switch (style) {
    case OverlayStyle::desk: p = {frame.right - size.w - kSideMargin, frame.bottom - size.h - kDeskBottomMargin}; break;
    case OverlayStyle::bar:
      p = {frame.left + (frame.width() - size.w) * kCentreFactor, frame.top + kBarTopOffset};
      break;
    case OverlayStyle::stack:
      p = {frame.right - size.w - kSideMargin, frame.top + (frame.height() - size.h) * kCentreFactor};
      break;
  }
  // The margins can push a large window out: 995 wide on a frame from 0 to 1000, desk style gives
  // x = -7, which becomes 0 here.
  return clamp_into(frame, p, size);
}

Extent desk_style_size(const UserSize& user, Extent requested, const Frame& frame) {
  auto axis = [](double u, double lo, double hi, double display, double wanted) {
    u = std::min(std::max(u, lo), hi);
    u = std::min(display, u);
    // The page's request can only enlarge the user's size: a user width of 200 with 350 requested
    // gives 350, with 100 requested it stays 200. The last step caps both at the display.
    double v = std::max(wanted, u);
    return std::min(display, v);
  };
  return {axis(user.width, kMinUserWidth, kMaxUserWidth, frame.width(), requested.w),
          axis(user.height, kMinUserHeight, kMaxUserHeight, frame.height(), requested.h)};
}

Extent direct_user_size(const UserSize& user, const Frame& frame) {
  return {within_user_limits(user.width, kMinUserWidth, kMaxUserWidth, frame.width()),
          within_user_limits(user.height, kMinUserHeight, kMaxUserHeight, frame.height())};
}

Place anchored(const Frame& frame, const Rect& from, Extent size) {
  return {anchored_axis(frame.left, frame.right, from.x, from.w, size.w),
          anchored_axis(frame.top, frame.bottom, from.y, from.h, size.h)};
}

Place stack_snap(const Frame& frame, const Rect& at) {
  double x;
  if (frame.left > frame.right - at.w) {
    x = frame.left;
  } else {
    double middle = (frame.left + frame.right) * kCentreFactor;
    double centre = at.x + at.w * kCentreFactor;
    // On a frame from 0 to 1000, a stack 200 wide dropped at 100 goes to 12, and one dropped at
    // 600 goes to 788.
    x = middle > centre ? frame.left + kSideMargin : frame.right - at.w - kSideMargin;
  }
  return clamp_into(frame, {x, at.y}, {at.w, at.h});
}

Place legacy_place(Corner corner, double dx, double dy, const Frame& frame, Extent size) {
  bool right = corner == Corner::top_right || corner == Corner::bottom_right;
  bool bottom = corner == Corner::bottom_left || corner == Corner::bottom_right;
  Place p{right ? frame.right - size.w - dx : frame.left + dx, bottom ? frame.bottom - size.h - dy : frame.top + dy};
  return clamp_into(frame, p, size);
}

Extent within_window_limits(Extent requested) { return {within_limit(requested.w), within_limit(requested.h)}; }

}  // namespace rdz::overlay
