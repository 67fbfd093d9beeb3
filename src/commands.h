#pragma once
// The program's own IPC commands: one table of name → handler, each handler
// reading its arguments in the table's order. Open to every window.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/bridge.h"
#include "framework/result.h"

namespace rdz {

struct Shell;

// Typed reads of a request's arguments. A missing, null or mistyped argument
// fails with a text naming the key and the command; unknown keys are ignored.
class Args {
 public:
  Args(const std::string& command, const nlohmann::json& args) : command_(command), args_(args) {}

  Result<std::string> string(const char* key) const;
  Result<bool> boolean(const char* key) const;
  Result<double> number(const char* key) const;
  // Left out or null: nullopt.
  Result<std::optional<std::string>> optional_string(const char* key) const;
  // Present and not null, of any JSON type; the handler reads it further.
  Result<nlohmann::json> value(const char* key) const;

 private:
  Error invalid(const char* key, const std::string& reason) const;
  const nlohmann::json* find(const char* key) const;

  const std::string& command_;
  const nlohmann::json& args_;
};

using RunNow = std::function<Result<nlohmann::json>(Shell&, const Args&)>;
// For commands whose answer comes later from the main loop (the keychain's).
using RunLater = std::function<void(Shell&, const Args&, framework::Reply)>;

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
