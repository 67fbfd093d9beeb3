/*
 * Turns two JSON texts and the build settings into one AppConfig. parse_config copies the plain
 * fields, then fills the window list, the content policy and the permissions by window label;
 * expand replaces policy placeholders with the sources their settings name. The JSON calls throw
 * on bad input, and one catch turns that into an error result. window and allows are lookups on
 * the finished config, and load_config runs the parser on the compiled-in texts.
 */
#include "framework/config.h"

#include <nlohmann/json.hpp>

#include "framework/config_data.h"

namespace rdz::framework {
namespace {

using nlohmann::json;

// Placeholders in the policy that stand for settings. One placeholder may
// stand for several sources, or none when its setting is empty.
std::vector<std::string> expand(const std::string& source, const Settings& s) {
  // Runs of spaces give no empty pieces, so "a  b" yields "a" and "b". An empty text yields an
  // empty list, which is how an unset setting takes its placeholder out of the policy.
  auto split = [](const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
      auto end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      if (end > start) out.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return out;
  };
  // Only a leading @ marks a placeholder; a source such as 'self' passes through unchanged.
  if (source.empty() || source[0] != '@') return {source};
  // Pointers to members let this table be built once while the values still come from the settings
  // passed in.
  static const std::map<std::string, std::string Settings::*> names{
      {"@backendStorage", &Settings::backend_storage},
      {"@backendHttps", &Settings::backend_storage},
      {"@backendWss", &Settings::backend_realtime},
      {"@analyticsIngest", &Settings::analytics_ingest},
      {"@analyticsAssets", &Settings::analytics_assets},
      {"@crashIngest", &Settings::crash_ingest},
      {"@crashIngestRegional", &Settings::crash_ingest_regional},
      {"@localBackend", &Settings::local_backend},
      {"@localBackendHttp", &Settings::local_backend},
  };
  auto it = names.find(source);
  // An unknown placeholder adds no source, so its raw text does not reach the policy.
  if (it == names.end()) return {};
  // The loopback backend is for development and test builds only.
  const bool local = source.rfind("@localBackend", 0) == 0;
  if (local && s.release()) return {};
  auto sources = split(s.*(it->second));
  // Its pictures come from its storage over http; a picture needs no socket origin.
  if (source == "@localBackendHttp")
    std::erase_if(sources, [](const std::string& o) { return o.rfind("http://", 0) != 0; });
  return sources;
}

}  // namespace

// The pointer leads into the windows vector: it holds only while this config lives and the vector
// is unchanged. An unknown label gives nullptr.
const platform::WindowOptions* AppConfig::window(const std::string& label) const {
  for (const auto& w : windows)
    if (w.label == label) return &w;
  return nullptr;
}

// A label without an entry may call nothing.
bool AppConfig::allows(const std::string& label, const std::string& command) const {
  auto it = permissions.find(label);
  return it != permissions.end() && it->second.count(command) > 0;
}

Result<AppConfig> parse_config(const std::string& app_json, const std::string& permissions_json,
                               const Settings& settings) {
  // The config is a local object, so an exception halfway through drops what was filled in so far.
  try {
    auto app = json::parse(app_json);
    auto perms = json::parse(permissions_json);
    AppConfig config;
    config.product_name = app.at("productName").get<std::string>();
    config.version = app.at("version").get<std::string>();
    config.deep_link_scheme = app.at("deepLinkScheme").get<std::string>();
    config.page = app.at("page").get<std::string>();
    config.identifier = settings.identifier;
    config.update_endpoint = settings.update_endpoint;
    config.update_public_key = settings.update_public_key;
    // The identifier comes from the settings, where a missing value is just an empty string and
    // throws nothing, so it needs its own check.
    if (config.identifier.empty()) return err("configuration: the application identifier is empty");

    for (const auto& w : app.at("windows")) {
      platform::WindowOptions o;
      o.label = w.at("label").get<std::string>();
      o.title = w.at("title").get<std::string>();
      o.size = {w.at("width").get<double>(), w.at("height").get<double>()};
      // minWidth decides for both axes: once it is present, a missing minHeight is an error.
      if (w.contains("minWidth"))
        o.min_size = platform::Size{w.at("minWidth").get<double>(), w.at("minHeight").get<double>()};
      o.focused = w.at("focus").get<bool>();
      o.resizable = w.at("resizable").get<bool>();
      o.maximizable = w.at("maximizable").get<bool>();
      o.minimizable = w.at("minimizable").get<bool>();
      o.closable = w.at("closable").get<bool>();
      o.decorations = w.at("decorations").get<bool>();
      o.title_hidden = w.at("hiddenTitle").get<bool>();
      o.transparent = w.at("transparent").get<bool>();
      o.shadow = w.at("shadow").get<bool>();
      o.always_on_top = w.at("alwaysOnTop").get<bool>();
      o.all_workspaces = w.at("visibleOnAllWorkspaces").get<bool>();
      o.skip_taskbar = w.at("skipTaskbar").get<bool>();
      o.accept_first_mouse = w.at("acceptFirstMouse").get<bool>();
      // Only the exact word "disabled" turns throttling off; any other string leaves it on.
      o.background_throttling = w.at("backgroundThrottling").get<std::string>() != "disabled";
      // Unlike the fields above, these two may be left out and then stay off.
      o.downloads = w.value("downloads", false);
      o.camera = w.value("camera", false);
      if (w.at("visible").get<bool>()) return err("configuration: window " + o.label + " must start hidden");
      config.windows.push_back(std::move(o));
    }
    for (const auto& d : app.at("security").at("csp")) {
      // Each policy entry is a pair of a name and a list of sources. A directive whose
      // placeholders all expand to nothing is still kept, with no sources.
      Directive directive{d.at(0).get<std::string>(), {}};
      for (const auto& source : d.at(1))
        for (auto& s : expand(source.get<std::string>(), settings)) directive.sources.push_back(s);
      config.policy.push_back(std::move(directive));
    }
    // The set for a label is made with its first command, so a label with an empty list gets no
    // entry; allows answers false either way.
    for (const auto& [label, commands] : perms.at("windows").items())
      for (const auto& c : commands) config.permissions[label].insert(c.get<std::string>());
    return config;
  } catch (const std::exception& e) {
    return err(std::string("configuration: ") + e.what());
  }
}

Result<AppConfig> load_config() {
  return parse_config(config_data::app_json, config_data::permissions_json, build_settings());
}

}  // namespace rdz::framework
