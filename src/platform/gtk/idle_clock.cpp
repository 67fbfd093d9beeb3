// Idle time from the X screen saver extension: the server's count of
// milliseconds since the last input from any client's devices.
#include <X11/extensions/scrnsaver.h>
#include <gdk/gdkx.h>
// Xlib defines Status as a macro; ours is a type.
#undef Status

#include "platform/gtk/desktop_services.h"

namespace rdz::platform::gtk {
namespace {

class XScreenSaverIdleClock : public IdleClock {
 public:
  ~XScreenSaverIdleClock() override {
    if (info_) XFree(info_);
  }

  Result<double> idle_seconds() override {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return err("the display is not an X11 display");
    Display* x = gdk_x11_display_get_xdisplay(display);
    int event_base = 0, error_base = 0;
    if (!XScreenSaverQueryExtension(x, &event_base, &error_base))
      return err("the X server has no screen saver extension");
    if (!info_) info_ = XScreenSaverAllocInfo();
    if (!info_) return err("out of memory");
    if (!XScreenSaverQueryInfo(x, DefaultRootWindow(x), info_)) return err("the X server did not report idle time");
    return static_cast<double>(info_->idle) / 1000.0;
  }

 private:
  XScreenSaverInfo* info_ = nullptr;
};

}  // namespace

std::unique_ptr<IdleClock> make_idle_clock() { return std::make_unique<XScreenSaverIdleClock>(); }

}  // namespace rdz::platform::gtk
