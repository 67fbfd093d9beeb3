/*
 * Lets pages bind system-wide keys and sends each press back over the channel the page gave. A
 * request's shortcuts are checked and translated to GTK's spelling, then grabbed one by one and
 * recorded in bindings_, the table that the press callbacks, the queries and the releases share.
 * Bindings are removed through release, which keeps the grabs and the table in step. Window events
 * drop the bindings of a page that goes away.
 */
#include "framework/global_shortcut.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "framework/args.h"

namespace rdz::framework {

using nlohmann::json;

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char may hold for non-ASCII bytes.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Gives one part more than there are plus signs, empty ones included: "a+" gives "a" and "". Even
// an empty text gives one part, so the caller may use back() without a check.
std::vector<std::string> split_plus(const std::string& text) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (true) {
    auto at = text.find('+', start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// The modifier words pages may use, and GTK's name for each.
const char* modifier(const std::string& word) {
  static const std::map<std::string, const char*> kModifiers = {
      {"ctrl", "<Ctrl>"},   {"control", "<Ctrl>"}, {"commandorcontrol", "<Ctrl>"}, {"cmdorctrl", "<Ctrl>"},
      {"alt", "<Alt>"},     {"option", "<Alt>"},   {"shift", "<Shift>"},           {"super", "<Super>"},
      {"meta", "<Super>"},
  };
  // Lowering the word here makes the lookup ignore case, so "CTRL" and "Ctrl" match alike.
  auto it = kModifiers.find(lower(word));
  return it == kModifiers.end() ? nullptr : it->second;
}

// A letter, a digit, F1–F24, or one of a few named keys, in GTK's spelling.
std::optional<std::string> key_name(const std::string& word) {
  // Single letters come out in upper case, so "h" and "H" name the same key.
  if (word.size() == 1 && std::isalnum(static_cast<unsigned char>(word[0])))
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(word[0]))));
  std::string name = lower(word);
  // The length limit leaves at most two digits for std::stoi, so it cannot overflow. "f5" gives
  // "F5"; "f25" fails the range test, is not in the table below either, and ends as an unknown
  // key.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
      std::all_of(name.begin() + 1, name.end(), [](unsigned char c) { return std::isdigit(c); })) {
    int n = std::stoi(name.substr(1));
    if (n >= 1 && n <= 24) return "F" + std::to_string(n);
  }
  static const std::map<std::string, std::string> kNamed = {
      {"space", "space"},     {"enter", "Return"}, {"return", "Return"}, {"escape", "Escape"},
      {"esc", "Escape"},      {"tab", "Tab"},      {"backspace", "BackSpace"}, {"delete", "Delete"},
      {"home", "Home"},       {"end", "End"},      {"pageup", "Page_Up"},    {"pagedown", "Page_Down"},
      {"up", "Up"},           {"down", "Down"},    {"left", "Left"},         {"right", "Right"},
  };
  auto it = kNamed.find(name);
  if (it == kNamed.end()) return std::nullopt;
  return it->second;
}

Result<std::vector<std::string>> shortcut_list(const Args& args) {
  auto value = args.value("shortcuts");
  if (!value) return err(value.error());
  // An empty list is refused too, so a request has to name at least one shortcut.
  if (!value->is_array() || value->empty()) return args.invalid("shortcuts", "expected a list of shortcuts");
  std::vector<std::string> list;
  for (const auto& item : *value) {
    if (!item.is_string()) return args.invalid("shortcuts", "expected a list of shortcuts");
    list.push_back(item.get<std::string>());
  }
  return list;
}

}  // namespace

Result<std::string> gtk_accelerator(const std::string& shortcut) {
  auto parts = split_plus(shortcut);
  std::string out;
  // Every part but the last must be a modifier. "ctrl+alt+h" collects "<Ctrl>" and "<Alt>", then
  // the key "H", giving "<Ctrl><Alt>H". Writing the test as i + 1 avoids subtracting from an
  // unsigned size.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const char* name = modifier(parts[i]);
    if (!name) return err("invalid shortcut " + json(shortcut).dump() + ": unknown modifier " + json(parts[i]).dump());
    // Aliases of one modifier are written once: "ctrl+control+h" gives "<Ctrl>H". The angle
    // brackets keep one name from matching inside another.
    if (out.find(name) == std::string::npos) out += name;
  }
  auto key = key_name(parts.back());
  if (!key) return err("invalid shortcut " + json(shortcut).dump() + ": unknown key " + json(parts.back()).dump());
  return out + *key;
}

// A loading page or an ended web process means the page that made the channel is gone, so its keys
// are let go. The label is copied so that each handler owns the name it compares.
GlobalShortcut::GlobalShortcut(App& app, Events& events, platform::GlobalKeys& keys) : events_(events), keys_(keys) {
  for (const auto& [label, window] : app.windows()) {
    std::string name = label;
    window->on_event([this, name](platform::WindowEvent& e) {
      if (e.kind == platform::WindowEvent::Kind::page_loading ||
          e.kind == platform::WindowEvent::Kind::web_process_ended)
        drop_window(name);
    });
  }
}

// The grabs belong to keys_, which this class only refers to, so they must be undone here.
GlobalShortcut::~GlobalShortcut() {
  for (const auto& [_, binding] : bindings_) keys_.ungrab(binding.accelerator);
}

void GlobalShortcut::add_to(Router& router) {
  router.add("global-shortcut|register", [this](Request& r) { register_keys(r); });
  router.add("global-shortcut|unregister", [this](Request& r) { unregister_keys(r); });
  router.add("global-shortcut|is_registered", [this](Request& r) {
    auto shortcut = Args(r.command, r.args).string("shortcut");
    if (!shortcut) return r.reply(err(shortcut.error()));
    // The text is compared as the page wrote it: after registering "Ctrl+H", asking for "ctrl+h"
    // answers false.
    r.reply(json(bindings_.count(*shortcut) > 0));
  });
}

void GlobalShortcut::register_keys(Request& request) {
  Args args(request.command, request.args);
  auto list = shortcut_list(args);
  if (!list) return request.reply(err(list.error()));
  auto channel = args.integer("handler");
  if (!channel) return request.reply(err(channel.error()));
  // Everything is checked before anything is grabbed, and a grab that fails
  // lets go of the ones this request made: a request takes all or nothing.
  std::vector<std::pair<std::string, std::string>> wanted;
  for (const auto& shortcut : *list) {
    if (bindings_.count(shortcut)) return request.reply(err(shortcut + " is already registered"));
    auto accelerator = gtk_accelerator(shortcut);
    if (!accelerator) return request.reply(err(accelerator.error()));
    wanted.emplace_back(shortcut, *accelerator);
  }
  // The shortcuts grabbed so far by this request, for undoing them if a later one fails.
  std::vector<std::string> made;
  for (const auto& [shortcut, accelerator] : wanted) {
    // Each grab attempt takes a new id, even one that fails, so an id tells a binding from an
    // earlier one of the same shortcut.
    std::uint32_t id = next_id_++;
    auto grabbed = keys_.grab(accelerator, [this, shortcut = shortcut, id] {
      // The binding is looked up at each press rather than captured. A callback left from a
      // released binding finds no entry, or one with another id, and sends nothing.
      auto it = bindings_.find(shortcut);
      if (it == bindings_.end() || it->second.id != id) return;
      events_.send_channel(it->second.window, it->second.channel,
                           json{{"shortcut", shortcut}, {"id", id}, {"state", "Pressed"}});
    });
    if (!grabbed) {
      for (const auto& done : made) release(done);
      return request.reply(err(grabbed.error()));
    }
    bindings_[shortcut] = {request.window, *channel, accelerator, id};
    made.push_back(shortcut);
  }
  request.reply(json(nullptr));
}

void GlobalShortcut::unregister_keys(Request& request) {
  auto list = shortcut_list(Args(request.command, request.args));
  if (!list) return request.reply(err(list.error()));
  // release ignores a shortcut that is not bound, so unregistering one twice still succeeds.
  for (const auto& shortcut : *list) release(shortcut);
  request.reply(json(nullptr));
}

void GlobalShortcut::release(const std::string& shortcut) {
  auto it = bindings_.find(shortcut);
  if (it == bindings_.end()) return;
  // The accelerator is stored in the binding, so the key must be let go before the entry is
  // erased.
  keys_.ungrab(it->second.accelerator);
  bindings_.erase(it);
}

void GlobalShortcut::drop_window(const std::string& window) {
  // Names are gathered first because release erases from bindings_, which would invalidate the
  // iterator of a loop still running over it.
  std::vector<std::string> gone;
  for (const auto& [shortcut, binding] : bindings_)
    if (binding.window == window) gone.push_back(shortcut);
  for (const auto& shortcut : gone) release(shortcut);
}

}  // namespace rdz::framework
