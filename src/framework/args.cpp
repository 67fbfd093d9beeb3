/*
 * Looks up a request's arguments by key and converts them without coercion. The readers share
 * find, which treats null as absent, and the typed ones check the JSON type before get, so a bad
 * argument becomes an error value and not an exception.
 */
#include "framework/args.h"

namespace rdz::framework {

using nlohmann::json;

Error Args::invalid(const char* key, const std::string& reason) const {
  return err(std::string("invalid args `") + key + "` for command `" + command_ + "`: " + reason);
}

// A width of "12" read as a number gives the reason "expected a number, got string".
Error Args::mistyped(const char* key, const char* expected, const json& v) const {
  return invalid(key, std::string("expected ") + expected + ", got " + v.type_name());
}

// The pointer leads into the caller's JSON and must not outlive it.
const json* Args::find(const char* key) const {
  auto it = args_.find(key);
  return it == args_.end() || it->is_null() ? nullptr : &*it;
}

Result<std::string> Args::string(const char* key) const {
  auto* v = find(key);
  if (!v) return missing(key);
  if (!v->is_string()) return mistyped(key, "a string", *v);
  return v->get<std::string>();
}

Result<bool> Args::boolean(const char* key) const {
  auto* v = find(key);
  if (!v) return missing(key);
  if (!v->is_boolean()) return mistyped(key, "a boolean", *v);
  return v->get<bool>();
}

Result<double> Args::number(const char* key) const {
  auto* v = find(key);
  if (!v) return missing(key);
  if (!v->is_number()) return mistyped(key, "a number", *v);
  return v->get<double>();
}

// 3 passes, but 3.0 is parsed as a floating-point value and is refused.
Result<std::int64_t> Args::integer(const char* key) const {
  auto* v = find(key);
  if (!v) return missing(key);
  if (!v->is_number_integer()) return mistyped(key, "an integer", *v);
  return v->get<std::int64_t>();
}

// Only absence is forgiven: a number here still fails.
Result<std::optional<std::string>> Args::optional_string(const char* key) const {
  auto* v = find(key);
  if (!v) return std::optional<std::string>{};
  if (!v->is_string()) return mistyped(key, "a string", *v);
  return std::optional<std::string>(v->get<std::string>());
}

Result<json> Args::value(const char* key) const {
  auto* v = find(key);
  if (!v) return missing(key);
  return *v;
}

json Args::value_or_null(const char* key) const {
  auto* v = find(key);
  return v ? *v : json(nullptr);
}

}  // namespace rdz::framework
