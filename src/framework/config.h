#pragma once
// The application configuration, compiled in from config/ and the build-time
// settings. Read once at start-up; nothing in it changes while the program runs.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "platform/platform.h"

namespace rdz::framework {

// Build-time settings (CMake cache). Empty keys turn their service off.
struct Settings {
  std::string identifier;
  std::string build_env;  // "development", "test" or "release"
  std::string backend_url;
  std::string backend_key;
  std::string backend_storage;   // the backend's storage origin pattern, https
  std::string backend_realtime;  // the same hosts over wss
  std::string analytics_ingest;
  std::string analytics_assets;
  std::string crash_ingest;
  std::string crash_ingest_regional;
  std::string local_backend;  // loopback origin of the local backend
  std::string update_endpoint;
  std::string update_public_key;
  std::string legal_url;     // the maker's site; terms and privacy pages lie under it
  std::string download_url;  // the product's download page
  std::string support_email;
  bool release() const { return build_env == "release"; }
};

const Settings& build_settings();

struct Directive {
  std::string name;
  std::vector<std::string> sources;
};

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string deep_link_scheme;
  std::string page;
  std::vector<platform::WindowOptions> windows;
  std::vector<Directive> policy;
  // window label -> framework commands ("facility|command") it may call
  std::map<std::string, std::set<std::string>> permissions;
  std::string update_endpoint;
  std::string update_public_key;

  const platform::WindowOptions* window(const std::string& label) const;
  bool allows(const std::string& label, const std::string& command) const;
};

// Parses the configuration texts against the settings. Fails on a malformed
// text or a missing field, never half-configured.
Result<AppConfig> parse_config(const std::string& app_json, const std::string& permissions_json,
                               const Settings& settings);

// The configuration compiled into this program.
Result<AppConfig> load_config();

}  // namespace rdz::framework
