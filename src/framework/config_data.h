#pragma once
// The texts of config/, compiled in by the build (config_data.cpp is generated).

namespace rdz::framework::config_data {
extern const char* const app_json;
extern const char* const permissions_json;
}  // namespace rdz::framework::config_data
