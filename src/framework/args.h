#pragma once
// Typed reads of a request's arguments, for the program's own commands and
// the framework's facilities alike. A missing, null or mistyped argument
// fails with one text form: "invalid args `key` for command `name`: reason".
// Unknown keys are ignored.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace rdz::framework {

class Args {
 public:
  Args(const std::string& command, const nlohmann::json& args) : command_(command), args_(args) {}

  Result<std::string> string(const char* key) const;
  Result<bool> boolean(const char* key) const;
  Result<double> number(const char* key) const;
  Result<std::int64_t> integer(const char* key) const;
  // Left out or null: nullopt.
  Result<std::optional<std::string>> optional_string(const char* key) const;
  // Present and not null, of any JSON type; the handler reads it further.
  Result<nlohmann::json> value(const char* key) const;
  // Any value, null when left out.
  nlohmann::json value_or_null(const char* key) const;

  // The error for `key` with this reason, in the one form.
  Error invalid(const char* key, const std::string& reason) const;

 private:
  const nlohmann::json* find(const char* key) const;
  Error missing(const char* key) const { return invalid(key, "missing required key"); }
  Error mistyped(const char* key, const char* expected, const nlohmann::json& v) const;

  const std::string& command_;
  const nlohmann::json& args_;
};

}  // namespace rdz::framework
