#pragma once
// The desktop's tray: an XEmbed status icon (GtkStatusIcon), which reports
// left and right clicks and where the icon sits, or a StatusNotifierItem on
// the session bus where the panel hosts those instead, which reports only
// where a click landed.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gtk/tray_image.h"
#include "platform/tray.h"

typedef struct _GDBusConnection GDBusConnection;

namespace rdz::platform::gtk {

// What every tray of this desktop shares: PNG decoding and the icons it
// keeps by id for the life of the program. Each tray makes its own icons.
class IconTrays : public Trays {
 public:
  Result<Image> decode_png(std::string_view bytes) override;
  Result<TrayIcon*> build(TrayOptions options) final;
  TrayIcon* find(const std::string& id) override;

 protected:
  virtual Result<std::unique_ptr<TrayIcon>> make_icon(TrayOptions options) = 0;
  std::size_t icon_count() const { return icons_.size(); }

 private:
  std::map<std::string, std::unique_ptr<TrayIcon>> icons_;
};

// Needs the GDK display to be open (make_platform).
std::unique_ptr<Trays> make_trays();

// Items exported on `bus` (kept referenced) and registered with the
// StatusNotifierWatcher there, whenever one is running.
std::unique_ptr<Trays> make_sni_trays(GDBusConnection* bus);

// The tray this desktop has: XEmbed when a tray manager owns the screen's
// system-tray selection, else StatusNotifierItem when a watcher is on the
// session bus, else none, said once on stderr; the icon is then kept but
// shown nowhere, and the program is reached through its main window.
// Needs the GDK display to be open.
std::unique_ptr<Trays> make_desktop_trays();

// A PNG as 8-bit RGBA pixels.
Result<Image> decode_png(std::string_view bytes);

// The theme's text colour, which a template icon takes in either tray, so
// the glyph reads on light and dark panels alike.
Rgb theme_text_colour();

}  // namespace rdz::platform::gtk
