/*
 * Carries messages between the pages and native code. Router::handle checks the sender and parses
 * the text, then route passes plugin names to the built-in facilities and other names to the
 * program's command handler; answers return through the request's reply. In the other direction,
 * Events sends an event only to windows that listen for it. The Router must be made after the
 * windows are built, because its constructor hooks their focus changes.
 */
#include "framework/bridge.h"

#include <algorithm>
#include <cmath>

#include "framework/args.h"
#include "framework/bridge_script.h"

namespace rdz::framework {

using nlohmann::json;

namespace {

constexpr const char* kDispatch = "window.__rdzDispatch(message)";
constexpr const char* kFocusChanged = ipc::events::native::focus_changed;

}  // namespace

// dump() quotes and escapes the label, so main gives const __rdzLabel = "main"; ahead of the
// bridge script.
std::string init_script_for(const std::string& label) {
  return "const __rdzLabel = " + json(label).dump() + ";\n" + bridge_script;
}

bool Events::listens(const std::string& label, const std::string& event) const {
  auto it = listening_.find(label);
  return it != listening_.end() && it->second.count(event) > 0;
}

// The last step for events and channel messages alike. A label with no window is skipped without
// an error.
void Events::deliver(const std::string& label, const std::string& text) {
  app_.platform().assert_main_thread("an event to the pages");
  if (auto* window = app_.window(label)) window->webview().call_with_message(kDispatch, text);
}

void Events::emit(const std::string& event, const json& payload) {
  // Serialised once, however many windows listen.
  std::string text;
  for (const auto& [label, window] : app_.windows()) {
    if (!listens(label, event)) continue;
    // Empty text stands for "not serialised yet", as a serialised object is never empty.
    if (text.empty()) text = json{{"event", event}, {"payload", payload}}.dump();
    deliver(label, text);
  }
}

void Events::emit_to(const std::string& label, const std::string& event, const json& payload) {
  if (!listens(label, event)) return;
  deliver(label, json{{"event", event}, {"payload", payload}}.dump());
}

// There is no listens check here: a channel message is addressed by its number and not by an event
// name.
void Events::send_channel(const std::string& label, std::int64_t channel, const json& message) {
  deliver(label, json{{"channel", channel}, {"message", message}}.dump());
}

// Takes the smaller value on each axis, so the minimum is never raised: 900 by 600 configured and
// 800 by 700 requested gives 800 by 600.
platform::Size lowered_minimum(platform::Size configured, platform::Size requested) {
  return {std::min(configured.width, requested.width), std::min(configured.height, requested.height)};
}

Router::Router(App& app, Events& events, CommandHandler commands)
    : app_(app), events_(events), commands_(std::move(commands)) {
  add_builtin();
  // Each window learns of its own focus changes.
  for (const auto& [label, window] : app_.windows()) {
    std::string name = label;
    // The callback holds this, so the Router must live as long as the windows can raise events.
    window->on_event([this, name](platform::WindowEvent& e) {
      if (e.kind == platform::WindowEvent::Kind::focused) events_.emit_to(name, kFocusChanged, true);
      if (e.kind == platform::WindowEvent::Kind::unfocused) events_.emit_to(name, kFocusChanged, false);
    });
  }
}

void Router::handle(platform::PageMessage message) {
  app_.platform().assert_main_thread("the command router");
  if (!App::is_app_page(message.page_uri)) {
    message.reply(err("refused: only the program's own pages may call native commands"));
    return;
  }
  // With exceptions off, bad JSON comes back as a discarded value, which the next test catches.
  json body = json::parse(message.body, nullptr, false);
  if (body.is_discarded() || !body.is_object() || !body.contains("command") || !body["command"].is_string()) {
    message.reply(err("malformed request"));
    return;
  }
  auto reply = message.reply;
  // Arguments that are absent or not an object become an empty object, so a command that needs one
  // reports a missing key. The callback owns a copy of reply, which lets a deferred command answer
  // after this function has returned.
  Request request{message.window_label, body["command"].get<std::string>(),
                  body.contains("args") && body["args"].is_object() ? body["args"] : json::object(),
                  [reply](Result<json> answer) {
                    if (answer) reply(answer->dump());
                    else reply(err(answer.error()));
                  }};
  route(request);
}

void Router::route(Request& request) {
  static const std::string kPlugin = "plugin:";
  // Matches only at the start of the name. Below, plugin:window|set_size becomes window|set_size,
  // the form that the permissions and the facility table use.
  if (request.command.rfind(kPlugin, 0) != 0) {
    if (!commands_ || !commands_(request)) request.reply(err("command " + request.command + " not found"));
    return;
  }
  std::string name = request.command.substr(kPlugin.size());
  // Permission comes before the lookup, so a name that is neither allowed nor known is reported as
  // denied.
  if (!app_.config().allows(request.window, name)) {
    request.reply(err("permission denied: the " + request.window + " window may not call " + name));
    return;
  }
  auto it = facilities_.find(name);
  if (it == facilities_.end()) {
    request.reply(err("command " + request.command + " not found"));
    return;
  }
  it->second(request);
}

void Router::add_builtin() {
  add("event|listen", [this](Request& r) {
    auto event = Args(r.command, r.args).string("event");
    if (!event) return r.reply(err(event.error()));
    events_.listen(r.window, *event);
    r.reply(json(nullptr));
  });
  add("event|unlisten", [this](Request& r) {
    auto event = Args(r.command, r.args).string("event");
    if (!event) return r.reply(err(event.error()));
    events_.unlisten(r.window, *event);
    r.reply(json(nullptr));
  });
  add("event|emit", [this](Request& r) {
    Args args(r.command, r.args);
    auto event = args.string("event");
    if (!event) return r.reply(err(event.error()));
    events_.emit(*event, args.value_or_null("payload"));
    r.reply(json(nullptr));
  });
  // The answer is null even when the target is unknown or not listening, since emit_to then drops
  // the event silently.
  add("event|emit_to", [this](Request& r) {
    Args args(r.command, r.args);
    auto target = args.string("target");
    if (!target) return r.reply(err(target.error()));
    auto event = args.string("event");
    if (!event) return r.reply(err(event.error()));
    events_.emit_to(*target, *event, args.value_or_null("payload"));
    r.reply(json(nullptr));
  });
  // The window facilities act on the window that sent the request; no argument can name another.
  add("window|is_focused", [this](Request& r) {
    auto focused = app_.window(r.window)->is_focused();
    if (!focused) return r.reply(err(focused.error()));
    r.reply(json(*focused));
  });
  add("window|start_dragging", [this](Request& r) {
    auto done = app_.window(r.window)->start_drag();
    if (!done) return r.reply(err(done.error()));
    r.reply(json(nullptr));
  });
  add("window|internal_toggle_maximize", [this](Request& r) {
    auto done = app_.window(r.window)->toggle_maximize();
    if (!done) return r.reply(err(done.error()));
    r.reply(json(nullptr));
  });
  add("window|set_size", [this](Request& r) {
    Args args(r.command, r.args);
    auto width = args.number("width");
    if (!width) return r.reply(err(width.error()));
    auto height = args.number("height");
    if (!height) return r.reply(err(height.error()));
    // NaN makes every comparison false, so the finite test is needed to catch it. Sizes from 1 to
    // kMaxWindowExtent pass, both ends included.
    if (!std::isfinite(*width) || !std::isfinite(*height) || *width < 1 || *height < 1 ||
        *width > platform::kMaxWindowExtent || *height > platform::kMaxWindowExtent)
      return r.reply(err("invalid args for command `" + r.command + "`: size out of range"));
    auto* window = app_.window(r.window);
    platform::Size requested{*width, *height};
    // Screens smaller than the configured minimum must still fit.
    if (const auto* options = app_.config().window(r.window); options && options->min_size) {
      // Lowered before set_size, so the requested size is not under the minimum when it is
      // applied. It is worked out from the configured minimum each time, so a later, larger
      // request brings the minimum back up.
      if (auto s = window->set_min_size(lowered_minimum(*options->min_size, requested)); !s)
        return r.reply(err(s.error()));
    }
    if (auto s = window->set_size(requested); !s) return r.reply(err(s.error()));
    r.reply(json(nullptr));
  });
  add("app|version", [this](Request& r) { r.reply(json(app_.config().version)); });
}

}  // namespace rdz::framework
