#pragma once
// The bridge between pages and native code: the script injected into every
// page, the router that takes page requests, and native-to-page events.

#include <functional>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/app.h"
#include "framework/events.h"
#include "platform/platform.h"

namespace rdz::framework {

// The script for one window's pages: its label, then the bridge.
std::string init_script_for(const std::string& label);

using Reply = std::function<void(Result<nlohmann::json>)>;

// One request of a page.
struct Request {
  std::string window;   // label of the calling window
  std::string command;  // "show_main", or "plugin:window|set_size"
  nlohmann::json args;  // always an object
  Reply reply;          // answer exactly once
};

// Handles the program's own commands; returns false when the name is not one
// of them, so the router answers that the command was not found.
using CommandHandler = std::function<bool(Request&)>;

// Delivers events to the windows whose pages listen for them.
class Events : public EventSink {
 public:
  explicit Events(App& app) : app_(app) {}

  void emit(const std::string& event, const nlohmann::json& payload) override;
  void emit_to(const std::string& label, const std::string& event, const nlohmann::json& payload) override;
  // Sends a message to a callback channel a page made.
  void send_channel(const std::string& label, std::int64_t channel, const nlohmann::json& message);

  void listen(const std::string& label, const std::string& event) { listening_[label].insert(event); }
  void unlisten(const std::string& label, const std::string& event) { listening_[label].erase(event); }
  bool listens(const std::string& label, const std::string& event) const;

 private:
  void deliver(const std::string& label, const std::string& text);

  App& app_;
  std::map<std::string, std::set<std::string>> listening_;
};

class Router {
 public:
  using Facility = std::function<void(Request&)>;

  Router(App& app, Events& events, CommandHandler commands);

  // Entry for every page message (platform::MessageHandler).
  void handle(platform::PageMessage message);
  // Routes one parsed request: own commands, then framework facilities under
  // the window's permissions.
  void route(Request& request);
  // Adds a framework command, "facility|command" (served only where the
  // permissions allow it).
  void add(const std::string& name, Facility facility) { facilities_[name] = std::move(facility); }

 private:
  void add_builtin();

  App& app_;
  Events& events_;
  CommandHandler commands_;
  std::map<std::string, Facility> facilities_;
};

// The window size the page asks for, and the minimum size that lets it: the
// configured minimum, lowered per axis to what was asked.
platform::Size lowered_minimum(platform::Size configured, platform::Size requested);

}  // namespace rdz::framework
