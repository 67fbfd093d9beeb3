#pragma once
// Native-to-page events: a name and a JSON payload, sent to every window or
// to one. Payloads travel as data and are never pasted into script text.

#include <string>

#include <nlohmann/json.hpp>

#include "ipc_names.h"

namespace rdz::framework {

class EventSink {
 public:
  virtual ~EventSink() = default;
  // To every window.
  virtual void emit(const std::string& event, const nlohmann::json& payload) = 0;
  // To the window with this label only.
  virtual void emit_to(const std::string& label, const std::string& event, const nlohmann::json& payload) = 0;
};

}  // namespace rdz::framework
