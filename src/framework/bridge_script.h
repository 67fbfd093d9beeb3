#pragma once
// The text of bridge.js, compiled in by the build (bridge_script.cpp is generated).

namespace rdz::framework {
extern const char* const bridge_script;
}  // namespace rdz::framework
