#pragma once
// The program's own IPC commands: one table of name → handler, each handler
// reading its arguments in the table's order. Open to every window.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "framework/args.h"
#include "framework/bridge.h"

namespace rdz {

struct Shell;

using RunNow = std::function<Result<nlohmann::json>(Shell&, const framework::Args&)>;
// For commands whose answer comes later from the main loop (the keychain's).
using RunLater = std::function<void(Shell&, const framework::Args&, framework::Reply)>;

struct Command {
  Command(const char* name, RunNow run) : name(name), now(std::move(run)) {}
  Command(const char* name, RunLater run) : name(name), later(std::move(run)) {}

  const char* name;
  RunNow now;
  RunLater later;
};

// The table, in the order the program documents its commands.
const std::vector<Command>& command_table();

// The command handler the router calls; false when the name is not one of ours.
bool on_invoke(Shell& shell, framework::Request& request);

}  // namespace rdz
