#pragma once
// The operating-system interface that the framework and the product modules
// program against. gtk/ implements it for the desktop; fake/ is headless and
// scriptable for the unit tests. Geometry is in logical points unless a name
// says physical.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "base/thread_checker.h"

namespace rdz::platform {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

// The largest window width or height the desktop takes. X11 keeps window
// sizes in 16-bit fields, and a web view cannot draw a surface larger than
// the common GL framebuffer limit of 16384: beyond it the page stops drawing
// and answering. A zero size is an X protocol error.
inline constexpr double kMaxWindowExtent = 16384;

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const Rect&) const = default;
  bool contains(Point p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

struct Monitor {
  std::string model;  // the display's model name; empty when it reports none
  Rect frame;         // whole area, logical points, global coordinates
  Rect work_area;     // area not covered by panels and docks
  double scale = 1;   // physical pixels per logical point
  int physical_width = 0;
  int physical_height = 0;
};

// Everything a window is built with; the framework fills it from the
// application configuration.
struct WindowOptions {
  std::string label;
  std::string title;
  Size size;
  std::optional<Size> min_size;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool decorations = true;
  bool transparent = false;
  bool shadow = true;
  bool always_on_top = false;
  bool all_workspaces = false;
  bool skip_taskbar = false;
  bool focused = true;  // take focus when first shown
  bool accept_first_mouse = false;
  bool title_hidden = false;
  bool background_throttling = true;
  bool downloads = false;   // the page may save files it made itself (blob: links of its own origin)
  bool camera = false;      // the view may ask for the camera (video only, from its own pages)
  std::string url;          // the page the view loads
  std::string init_script;  // runs in the view before any page script
};

struct WindowEvent {
  // web_process_ended: the view's web process went away (a crash, or the
  // system ending it) and the view shows nothing until it loads again.
  // page_loading: the view started loading a page (a reload included); what
  // the page before it set up has gone with it.
  enum class Kind {
    moved,
    resized,
    focused,
    unfocused,
    close_requested,
    minimized,
    restored,
    web_process_ended,
    page_loading
  };
  Kind kind;
  // Only for close_requested: set to true to keep the window open.
  bool* prevent_close = nullptr;
};

class WebView {
 public:
  virtual ~WebView() = default;
  virtual void load(const std::string& url) = 0;
  // Runs script in the page; the result is dropped.
  virtual void run_script(const std::string& script) = 0;
  // Calls a fixed function body with one text argument named `message`. The
  // text travels as data and is never pasted into script source.
  virtual void call_with_message(const std::string& body, const std::string& message) = 0;
  // Runs the body of an async function in the page and hands back what it
  // returns (awaited) serialised as JSON, or the exception's text. Used by the
  // test build's control channel.
  virtual void run_script_for_result(const std::string& script, std::function<void(Result<std::string>)> done) = 0;
  virtual std::string uri() const = 0;
};

class Window {
 public:
  virtual ~Window() = default;
  virtual const std::string& label() const = 0;
  virtual WebView& webview() = 0;

  virtual Status show() = 0;
  virtual Status hide() = 0;
  virtual Result<bool> is_visible() const = 0;
  virtual Result<bool> is_minimized() const = 0;
  virtual Result<bool> is_fullscreen() const = 0;
  virtual Status unminimize() = 0;
  virtual Result<bool> is_focused() const = 0;
  virtual Status focus() = 0;  // present and take keyboard focus
  virtual Status set_accept_focus(bool on) = 0;
  // Makes the window a floating panel: a utility window above the others, on
  // every workspace, out of the taskbar and pager, that neither being shown
  // nor a click makes focused, and that takes no key input until
  // set_panel_key_focus(true).
  virtual Status make_floating_panel() = 0;
  // Key input of a floating panel. On: it accepts focus and takes it. Off: it
  // refuses focus and drops key input that still reaches it; focus is not
  // handed to any other window.
  virtual Status set_panel_key_focus(bool on) = 0;
  virtual Status toggle_maximize() = 0;
  virtual Status start_drag() = 0;  // a move-drag following the pointer

  virtual Result<Point> position() const = 0;  // outer top-left, global
  virtual Status set_position(Point p) = 0;
  virtual Result<Size> size() const = 0;  // inner size
  virtual Status set_size(Size s) = 0;
  virtual Status set_min_size(std::optional<Size> s) = 0;
  virtual Result<double> scale_factor() const = 0;
  virtual Result<Monitor> current_monitor() const = 0;

  // Where clicks land: nullopt = the whole window, an empty list = nowhere
  // (every click passes through to what lies below).
  virtual Status set_input_region(const std::optional<std::vector<Rect>>& rects) = 0;

  // What of the window is there at all: on a screen that cannot show what
  // lies behind a transparent window (no compositing manager), its clear
  // parts would be drawn black, so a window can keep only the rectangles it
  // draws. nullopt = the whole window.
  virtual Status set_bounding_shape(const std::optional<std::vector<Rect>>& rects) = 0;

  virtual void on_event(std::function<void(WindowEvent&)> handler) = 0;

  // The native window id for test tooling (an X11 window id on the desktop).
  virtual std::uint64_t native_id() const = 0;
};

// A request of a page for a path under the application's own scheme.
struct PageResponse {
  int status = 200;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};
using PageHandler = std::function<PageResponse(const std::string& path)>;

// A message a page posted to native code, with a way to answer it once.
struct PageMessage {
  std::string window_label;                        // the window whose view sent it
  std::string page_uri;                            // the address of the page that sent it
  std::string body;                                // JSON text
  std::function<void(Result<std::string>)> reply;  // JSON text or an error text
};
using MessageHandler = std::function<void(PageMessage)>;

// Settings of the one web context that all views share.
struct WebContextOptions {
  std::string app_scheme;       // pages are served only from here
  std::string app_origin;       // and views load nothing but pages under it ("rdz://app")
  std::string data_dir;         // persistent storage of every view
  std::string message_channel;  // name of the page-to-native message handler
  bool developer_tools = false;
  bool automation = false;  // test build: accept a WebDriver session
  bool mock_capture_devices = false;  // test build: the engine's own stand-in camera
  // Views after the first share its web process (WebKit's related views)
  // instead of one process each. The benchmarks compare the two layouts;
  // the program keeps one process per view.
  bool share_web_process = false;
};

// True when a page address lies under the application's origin
// ("rdz://app" takes "rdz://app/..." and nothing else): the only pages a view
// loads and the only ones that may call native code.
inline bool is_app_page(const std::string& origin, const std::string& uri) {
  return !origin.empty() && uri.size() > origin.size() && uri.compare(0, origin.size(), origin) == 0 &&
         uri[origin.size()] == '/';
}

// A page's request for the user's media devices: granted only to a view
// that may use the camera, for video alone, asked by one of the
// application's own pages; every other request is refused.
inline bool camera_request_allowed(bool camera_view, bool video, bool audio, const std::string& origin,
                                   const std::string& uri) {
  return camera_view && video && !audio && is_app_page(origin, uri);
}

using TimerId = std::uint64_t;
using Clock = std::chrono::steady_clock;

class Platform {
 public:
  virtual ~Platform() = default;

  // Everything but post_main belongs to the main loop's thread, which is the
  // thread that made the platform; state kept on the main loop checks it
  // here instead of taking a lock.
  void assert_main_thread(const char* what) const { main_thread_.check(what); }

  // Must run before the first window is created.
  virtual Status configure_web(const WebContextOptions& options, PageHandler pages, MessageHandler messages) = 0;
  virtual Result<std::unique_ptr<Window>> create_window(const WindowOptions& options) = 0;

  virtual std::vector<Monitor> monitors() const = 0;
  // Whether a compositing manager blends transparent windows with what lies
  // behind them; without one, their clear parts show black.
  virtual bool screen_composited() const = 0;
  // Calls the handler on the main loop each time that changes (a compositing
  // manager starting or stopping). Every handler given stays registered.
  virtual void on_composited_changed(std::function<void(bool composited)> handler) = 0;
  virtual Result<Point> cursor_position() const = 0;

  // Main loop. post_main may be called from any thread; everything else only
  // on the main thread.
  virtual void post_main(std::function<void()> task) = 0;
  virtual TimerId schedule(std::chrono::milliseconds delay, std::function<void()> task) = 0;
  virtual void cancel(TimerId id) = 0;
  virtual Clock::time_point now() const = 0;
  // Where the desktop asks the program to quit: termination signals and the
  // quit shortcut (Ctrl+Q) in any window. Set before windows are created.
  virtual void on_quit_request(std::function<void()> handler) = 0;

  virtual int run() = 0;  // returns the code given to quit
  virtual void quit(int exit_code) = 0;

 private:
  base::ThreadChecker main_thread_;
};

}  // namespace rdz::platform
