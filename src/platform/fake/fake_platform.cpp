/*
 * Stands in for the window system by keeping window state in plain fields and running tasks and
 * timers on a clock the test moves. Window operations that go through check() are logged in the
 * platform's shared log and can be made to fail before any state changes. Posted tasks and timers
 * wait in separate queues until drain() or advance() runs them on the calling thread. Windows hold
 * a reference to the platform, so it must outlive their use.
 */
#include "platform/fake/fake_platform.h"

#include <algorithm>

namespace rdz::platform::fake {

void FakeWebView::load(const std::string& url) { uri_ = url; }

void FakeWebView::run_script(const std::string& script) { scripts.push_back(script); }

void FakeWebView::call_with_message(const std::string& body, const std::string& message) {
  scripts.push_back(body);
  messages.push_back(message);
}

// Calls done before returning, with the text "null" whatever the script was, so the caller's
// callback runs inside this call.
void FakeWebView::run_script_for_result(const std::string& script, std::function<void(Result<std::string>)> done) {
  scripts.push_back(script);
  done(std::string("null"));
}

// size_ reads the options_ member, not the moved-from parameter; this relies on options_ being
// declared before size_.
FakeWindow::FakeWindow(FakePlatform& platform, WindowOptions options, std::uint64_t id)
    : platform_(platform), options_(std::move(options)), id_(id), size_(options_.size) {
  min_size = options_.min_size;
  view_.load(options_.url);
}

// Logs before looking for a failure, so failed attempts appear too: show() on a window labelled
// "main" adds "main:show". An injected failure repeats until heal() removes it.
Status FakeWindow::check(const std::string& op) const {
  platform_.log.push_back(options_.label + ":" + op);
  auto it = failures_.find(op);
  if (it != failures_.end()) return err(it->second);
  return ok();
}

Status FakeWindow::show() {
  if (auto s = check("show"); !s) return s;
  visible = true;
  return ok();
}

Status FakeWindow::hide() {
  if (auto s = check("hide"); !s) return s;
  visible = false;
  // Focus is dropped silently: handlers get no unfocused event from here.
  focused = false;
  return ok();
}

Result<bool> FakeWindow::is_visible() const {
  if (auto s = check("is_visible"); !s) return err(s.error());
  return visible;
}

Result<bool> FakeWindow::is_minimized() const {
  if (auto s = check("is_minimized"); !s) return err(s.error());
  return minimized_;
}

Result<bool> FakeWindow::is_fullscreen() const {
  if (auto s = check("is_fullscreen"); !s) return err(s.error());
  return fullscreen_;
}

Status FakeWindow::unminimize() {
  if (auto s = check("unminimize"); !s) return s;
  minimized_ = false;
  return ok();
}

Result<bool> FakeWindow::is_focused() const {
  if (auto s = check("is_focused"); !s) return err(s.error());
  return focused;
}

Status FakeWindow::focus() {
  if (auto s = check("focus"); !s) return s;
  focused = true;
  return ok();
}

Status FakeWindow::set_accept_focus(bool on) {
  // Each direction has its own name, so the log tells them apart and a test can fail just one.
  if (auto s = check(on ? "accept_focus" : "refuse_focus"); !s) return s;
  accept_focus = on;
  return ok();
}

Status FakeWindow::make_floating_panel() {
  if (auto s = check("make_floating_panel"); !s) return s;
  floating_panel = true;
  accept_focus = false;
  takes_keys = false;
  return ok();
}

Status FakeWindow::set_panel_key_focus(bool on) {
  if (auto s = check(on ? "key_focus_on" : "key_focus_off"); !s) return s;
  accept_focus = on;
  takes_keys = on;
  // Off never moves focus anywhere: the window keeps it, it just stops taking keys.
  if (on) focused = true;
  return ok();
}

Status FakeWindow::toggle_maximize() {
  if (auto s = check("toggle_maximize"); !s) return s;
  maximized = !maximized;
  return ok();
}

Status FakeWindow::start_drag() { return check("start_drag"); }

Result<Point> FakeWindow::position() const {
  if (auto s = check("position"); !s) return err(s.error());
  return position_;
}

Status FakeWindow::set_position(Point p) {
  if (auto s = check("set_position"); !s) return s;
  position_ = p;
  return ok();
}

Result<Size> FakeWindow::size() const {
  if (auto s = check("size"); !s) return err(s.error());
  return size_;
}

Status FakeWindow::set_size(Size s) {
  if (auto st = check("set_size"); !st) return st;
  size_ = s;
  return ok();
}

Status FakeWindow::set_min_size(std::optional<Size> s) {
  if (auto st = check("set_min_size"); !st) return st;
  min_size = s;
  return ok();
}

// Skips check(), as current_monitor() does, so it is not logged and fails only when there are no
// monitors.
Result<double> FakeWindow::scale_factor() const {
  auto monitor = current_monitor();
  if (!monitor) return err(monitor.error());
  return monitor->scale;
}

Result<Monitor> FakeWindow::current_monitor() const {
  auto monitors = platform_.monitors();
  if (monitors.empty()) return err("no display");
  // The centre decides, not the corner: an 800x600 window at (1000, 100) has its centre at (1400,
  // 400), inside the default 1440x900 display. A centre outside every frame falls back to the
  // first monitor.
  Point centre{position_.x + size_.width / 2, position_.y + size_.height / 2};
  for (const auto& m : monitors)
    if (m.frame.contains(centre)) return m;
  return monitors.front();
}

Status FakeWindow::set_input_region(const std::optional<std::vector<Rect>>& rects) {
  if (auto s = check("set_input_region"); !s) return s;
  input_region = rects;
  return ok();
}

Status FakeWindow::set_bounding_shape(const std::optional<std::vector<Rect>>& rects) {
  if (auto s = check("set_bounding_shape"); !s) return s;
  bounding_shape = rects;
  return ok();
}

void FakeWindow::on_event(std::function<void(WindowEvent&)> handler) { handlers_.push_back(std::move(handler)); }

// Only a close request carries a prevent flag; other events carry null. Focus changes before the
// handlers run, so they see the new state, while closing waits until all of them have had the
// chance to prevent it.
bool FakeWindow::deliver(WindowEvent::Kind kind) {
  bool prevent = false;
  WindowEvent event{kind, kind == WindowEvent::Kind::close_requested ? &prevent : nullptr};
  if (kind == WindowEvent::Kind::focused) focused = true;
  if (kind == WindowEvent::Kind::unfocused) focused = false;
  for (auto& handler : handlers_) handler(event);
  if (kind == WindowEvent::Kind::close_requested && !prevent) visible = false;
  return prevent;
}

void FakeWindow::user_move(Point p) {
  position_ = p;
  deliver(WindowEvent::Kind::moved);
}

Status FakePlatform::configure_web(const WebContextOptions& options, PageHandler pages, MessageHandler messages) {
  web_ = options;
  pages_ = std::move(pages);
  messages_ = std::move(messages);
  return ok();
}

Result<std::unique_ptr<Window>> FakePlatform::create_window(const WindowOptions& options) {
  if (window_failure_) {
    // The text is copied out before the reset, which makes the failure apply to one call only.
    auto text = *window_failure_;
    window_failure_.reset();
    return err(text);
  }
  auto window = std::make_unique<FakeWindow>(*this, options, next_window_++);
  // The caller owns the window and this map only points at it, so window() results are good only
  // while the caller keeps it. A repeated label replaces the earlier entry.
  windows_[options.label] = window.get();
  return std::unique_ptr<Window>(std::move(window));
}

FakeWindow* FakePlatform::window(const std::string& label) const {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second;
}

void FakePlatform::set_composited(bool on) {
  // Setting the current value again does not call the handlers.
  if (on == composited_) return;
  composited_ = on;
  for (auto& handler : composited_handlers_) handler(on);
}

Result<Point> FakePlatform::cursor_position() const {
  if (!cursor_) return err("no pointer");
  return *cursor_;
}

void FakePlatform::post_main(std::function<void()> task) {
  std::lock_guard lock(posted_lock_);
  posted_.push_back(std::move(task));
}

// The delay counts from the fake clock. Even a zero delay runs nothing here; the task waits for
// drain() or advance().
TimerId FakePlatform::schedule(std::chrono::milliseconds delay, std::function<void()> task) {
  auto id = next_timer_++;
  timers_[id] = Timer{now_ + delay, std::move(task)};
  return id;
}

void FakePlatform::cancel(TimerId id) { timers_.erase(id); }

int FakePlatform::drain() {
  int ran = 0;
  for (;;) {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(posted_lock_);
      // Taking the whole queue under the lock lets tasks run without it. A task may then call
      // post_main(), which needs the same lock; its work lands in the next batch.
      batch.swap(posted_);
    }
    bool timer_ran = false;
    for (auto& task : batch) {
      task();
      ++ran;
    }
    // Timers due now (zero delays) run too, earliest first.
    for (;;) {
      // Searched afresh each time because a task may add or cancel timers. Equal due times go to
      // the lower id, since the map is in id order.
      auto due = std::min_element(timers_.begin(), timers_.end(),
                                  [](auto& a, auto& b) { return a.second.due < b.second.due; });
      if (due == timers_.end() || due->second.due > now_) break;
      // Moved out and erased first, so the task can change timers_, or cancel its own id, without
      // destroying the function being run.
      auto task = std::move(due->second.task);
      timers_.erase(due);
      task();
      ++ran;
      timer_ran = true;
    }
    // Work done in this pass may have queued more, so only a pass that ran nothing ends the loop.
    if (batch.empty() && !timer_ran) return ran;
  }
}

void FakePlatform::advance(std::chrono::milliseconds by) {
  auto end = now_ + by;
  for (;;) {
    // Posted tasks go first because they may schedule timers that fall due before end. If a 10 ms
    // timer schedules another 10 ms one, advance(25) from zero runs them at 10 and 20, then leaves
    // the clock at 25.
    drain();
    auto due =
        std::min_element(timers_.begin(), timers_.end(), [](auto& a, auto& b) { return a.second.due < b.second.due; });
    if (due == timers_.end() || due->second.due > end) break;
    now_ = std::max(now_, due->second.due);
    auto task = std::move(due->second.task);
    timers_.erase(due);
    task();
  }
  now_ = end;
  drain();
}

int FakePlatform::run() {
  // Drains once and returns instead of waiting for quit(), which only records the code.
  drain();
  return quit_code_.value_or(0);
}

void FakePlatform::quit(int exit_code) { quit_code_ = exit_code; }

}  // namespace rdz::platform::fake
