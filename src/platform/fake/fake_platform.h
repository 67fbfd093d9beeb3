#pragma once
// A headless platform for unit tests: windows are plain records, time moves
// only when the test says so, and every window operation is logged.

#include <map>
#include <mutex>
#include <set>

#include "platform/platform.h"

namespace rdz::platform::fake {

class FakePlatform;

class FakeWebView : public WebView {
 public:
  void load(const std::string& url) override;
  void run_script(const std::string& script) override;
  void call_with_message(const std::string& body, const std::string& message) override;
  void run_script_for_result(const std::string& script, std::function<void(Result<std::string>)> done) override;
  std::string uri() const override { return uri_; }

  std::vector<std::string> scripts;   // every script run, in order
  std::vector<std::string> messages;  // every message handed to call_with_message

 private:
  std::string uri_;
};

class FakeWindow : public Window {
 public:
  FakeWindow(FakePlatform& platform, WindowOptions options, std::uint64_t id);

  const std::string& label() const override { return options_.label; }
  WebView& webview() override { return view_; }
  FakeWebView& fake_view() { return view_; }

  Status show() override;
  Status hide() override;
  Result<bool> is_visible() const override;
  Result<bool> is_minimized() const override;
  Result<bool> is_fullscreen() const override;
  Status unminimize() override;
  Result<bool> is_focused() const override;
  Status focus() override;
  Status set_accept_focus(bool on) override;
  Status make_floating_panel() override;
  Status set_panel_key_focus(bool on) override;
  Status toggle_maximize() override;
  Status start_drag() override;
  Result<Point> position() const override;
  Status set_position(Point p) override;
  Result<Size> size() const override;
  Status set_size(Size s) override;
  Status set_min_size(std::optional<Size> s) override;
  Result<double> scale_factor() const override;
  Result<Monitor> current_monitor() const override;
  Status set_input_region(const std::optional<std::vector<Rect>>& rects) override;
  Status set_bounding_shape(const std::optional<std::vector<Rect>>& rects) override;
  void on_event(std::function<void(WindowEvent&)> handler) override;
  std::uint64_t native_id() const override { return id_; }

  // Test controls.
  const WindowOptions& options() const { return options_; }
  // Makes the named operation ("show", "focus", "is_visible", ...) fail with text.
  void fail(const std::string& op, const std::string& text) { failures_[op] = text; }
  void heal(const std::string& op) { failures_.erase(op); }
  // Delivers a window event as the window system would; returns whether a
  // close request was prevented.
  bool deliver(WindowEvent::Kind kind);
  void set_minimized(bool on) { minimized_ = on; }
  void set_fullscreen(bool on) { fullscreen_ = on; }
  // Moves the window as the user would (emits moved).
  void user_move(Point p);

  bool visible = false;
  bool focused = false;
  bool accept_focus = true;
  bool floating_panel = false;
  bool takes_keys = true;  // key input reaches the page
  bool maximized = false;
  std::optional<Size> min_size;
  std::optional<std::vector<Rect>> input_region;
  std::optional<std::vector<Rect>> bounding_shape;

 private:
  Status check(const std::string& op) const;

  FakePlatform& platform_;
  WindowOptions options_;
  std::uint64_t id_;
  FakeWebView view_;
  Point position_;
  Size size_;
  bool minimized_ = false;
  bool fullscreen_ = false;
  std::vector<std::function<void(WindowEvent&)>> handlers_;
  std::map<std::string, std::string> failures_;
};

class FakePlatform : public Platform {
 public:
  Status configure_web(const WebContextOptions& options, PageHandler pages, MessageHandler messages) override;
  Result<std::unique_ptr<Window>> create_window(const WindowOptions& options) override;
  std::vector<Monitor> monitors() const override { return monitors_; }
  bool screen_composited() const override { return composited_; }
  void on_composited_changed(std::function<void(bool)> handler) override {
    composited_handlers_.push_back(std::move(handler));
  }
  Result<Point> cursor_position() const override;
  void post_main(std::function<void()> task) override;
  TimerId schedule(std::chrono::milliseconds delay, std::function<void()> task) override;
  void cancel(TimerId id) override;
  Clock::time_point now() const override { return now_; }
  void on_quit_request(std::function<void()> handler) override { quit_request_ = std::move(handler); }
  int run() override;
  void quit(int exit_code) override;
  // The desktop asking to quit (a signal or the shortcut).
  void desktop_quit() {
    if (quit_request_) quit_request_();
  }

  // Test controls.
  void set_monitors(std::vector<Monitor> monitors) { monitors_ = std::move(monitors); }
  void set_cursor(std::optional<Point> p) { cursor_ = p; }
  // A compositing manager starting (true) or stopping; tells every handler.
  void set_composited(bool on);
  // Runs queued main-loop tasks and due timers; returns how many ran.
  int drain();
  // Moves the clock, running every timer that falls due on the way, in order.
  void advance(std::chrono::milliseconds by);
  std::size_t pending_timers() const { return timers_.size(); }
  std::optional<int> quit_code() const { return quit_code_; }
  FakeWindow* window(const std::string& label) const;
  // Simulates a page request and a page message.
  PageResponse request(const std::string& path) const { return pages_(path); }
  void send_message(PageMessage message) { messages_(std::move(message)); }
  const WebContextOptions& web_options() const { return web_; }
  void fail_next_window(const std::string& text) { window_failure_ = text; }

  std::vector<std::string> log;  // "label:op" for every window operation

 private:
  struct Timer {
    Clock::time_point due;
    std::function<void()> task;
  };

  WebContextOptions web_;
  PageHandler pages_;
  MessageHandler messages_;
  std::vector<Monitor> monitors_{Monitor{"Fake", {0, 0, 1440, 900}, {0, 25, 1440, 875}, 2, 2880, 1800}};
  std::optional<Point> cursor_{Point{}};
  bool composited_ = true;
  std::vector<std::function<void(bool)>> composited_handlers_;
  Clock::time_point now_{};
  std::map<TimerId, Timer> timers_;
  TimerId next_timer_ = 1;
  std::uint64_t next_window_ = 1;
  std::mutex posted_lock_;
  std::vector<std::function<void()>> posted_;
  std::optional<int> quit_code_;
  std::function<void()> quit_request_;
  std::map<std::string, FakeWindow*> windows_;
  std::optional<std::string> window_failure_;
};

}  // namespace rdz::platform::fake
