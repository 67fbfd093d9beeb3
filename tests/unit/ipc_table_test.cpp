// config/ipc.json is the one list of native commands and events that both the
// pages and the program read. These tests hold the program to it: the command
// table serves exactly the listed commands and reads exactly the listed
// arguments, the framework serves and grants the listed facilities, and the
// generated event constants are the table's names.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "commands.h"
#include "framework/config_data.h"
#include "ipc_names.h"
#include "platform/fake/fake_desktop.h"
#include "program.h"
#include "shell.h"

namespace rdz::framework {
// Declared by hand instead of through a header, so the namespace, return type and name must match
// the definition or the test will not link.
const StoredTable& fixture_files();
}

namespace {

using namespace rdz;
using nlohmann::ordered_json;
using nlohmann::json;

ordered_json ipc_table() {
  // The path starts at the source tree, so the test reads the live list wherever it is run from.
  // If the file cannot be opened the text stays empty, and parsing an empty text throws, which
  // fails the calling test.
  std::ifstream in(std::string(RDZ_SOURCE_DIR) + "/config/ipc.json");
  std::stringstream text;
  text << in.rdbuf();
  return ordered_json::parse(text.str());
}

framework::Settings test_settings() {
  framework::Settings settings;
  settings.identifier = "app.example.test";
  settings.build_env = "test";
  return settings;
}

// The program as `run` builds it, on the fake desktop.
struct Harness {
  // Member order matters: `platform` refers into `fake`, so `fake` has to be constructed first.
  // `program` comes last and is therefore destroyed first, while the fake platform still exists.
  platform::fake::FakeDesktop fake = platform::fake::make_desktop();
  platform::fake::FakePlatform& platform = fake.platform;
  std::unique_ptr<Program> program;

  Harness() {
    // The process id keeps test programs that run side by side out of each other's data, and the
    // removal clears what an earlier process with the same id left behind.
    auto dir = std::filesystem::temp_directory_path() / ("rdz-ipc-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    auto config = framework::parse_config(framework::config_data::app_json, framework::config_data::permissions_json,
                                          test_settings());
    // Only `fake.desktop` is moved into the program. `fake.platform` stays in the harness, so the
    // tests can still drain it afterwards.
    auto built = Program::build(std::move(fake.desktop), std::move(*config), framework::fixture_files(), {});
    EXPECT_TRUE(built.ok()) << (built.ok() ? "" : built.error());
    program = std::move(*built);
  }

  Result<json> invoke(const std::string& command, const json& args) {
    // Calls `on_invoke` directly instead of going through the router. The reply may come only from
    // queued work, so the queue is drained before the answer is read. Neither fallback text, "not
    // handled" nor "no answer", names an argument, so neither can pass for an argument error in
    // the tests below.
    std::optional<Result<json>> answer;
    framework::Request request{"main", command, args, [&](Result<json> r) { answer = r; }};
    if (!on_invoke(program->shell(), request)) return err("not handled");
    platform.drain();
    return answer.value_or(err("no answer"));
  }

  // A request as a page of `window` sends it, through the router.
  std::optional<Result<json>> route(const std::string& window, const std::string& command) {
    std::optional<Result<json>> answer;
    framework::Request request{window, command, json::object(), [&](Result<json> r) { answer = r; }};
    program->router().route(request);
    platform.drain();
    // Stays empty if nothing has replied by the time the queue is drained, which callers must tell
    // apart from an error reply.
    return answer;
  }
};

// A value each declared type accepts, and one it refuses.
json accepted(const std::string& type) {
  if (type == "string") return "x";
  if (type == "number") return 1;
  if (type == "boolean") return true;
  // Any type other than the three above gets an empty array, so a new scalar type in the list
  // needs a line of its own here.
  return json::array();
}

// A string argument is offered the number 5. Every other type is offered "x", which is neither a
// number, a boolean nor an array.
json refused(const std::string& type) { return type == "string" ? json(5) : json("x"); }

// One listed argument, with `type` already stripped of its optional mark.
struct Arg {
  std::string name;
  std::string type;
  bool optional;
};

std::vector<Arg> args_of(const ordered_json& listed) {
  std::vector<Arg> args;
  for (const auto& [name, declared] : listed.items()) {
    auto type = declared.get<std::string>();
    // A trailing question mark marks an optional argument: "number?" becomes type "number" with
    // `optional` true, while "number" stays as it is. The empty check comes first because `back()`
    // on an empty string is undefined.
    bool optional = !type.empty() && type.back() == '?';
    if (optional) type.pop_back();
    args.push_back({name, type, optional});
  }
  return args;
}

TEST(IpcTable, TheCommandTableServesExactlyTheListedCommands) {
  auto table = ipc_table();
  std::set<std::string> listed, served;
  for (const auto& [name, _] : table["commands"].items()) listed.insert(name);
  for (const auto& command : command_table()) served.insert(command.name);
  // Comparing whole sets fails in both directions, for a listed command that is not served and for
  // a served one that is not listed. Order plays no part.
  EXPECT_EQ(served, listed);
}

TEST(IpcTable, EachCommandReadsTheListedArgumentsWithTheirTypes) {
  Harness h;
  auto table = ipc_table();
  int checked = 0;
  for (const auto& [command, listed] : table["commands"].items()) {
    auto args = args_of(listed);
    for (const auto& arg : args) {
      // Every other argument is given a good value, so the one under test is
      // what the command trips over, before it does anything.
      json call = json::object();
      for (const auto& other : args)
        if (other.name != arg.name) call[other.name] = accepted(other.type);
      // The error must contain this text, so a command that fails for an unrelated reason does not
      // count as having read the argument.
      std::string names = "`" + arg.name + "` for command `" + command + "`";

      call[arg.name] = refused(arg.type);
      auto mistyped = h.invoke(command, call);
      ASSERT_FALSE(mistyped.ok()) << command << " took " << call.dump();
      EXPECT_NE(mistyped.error().find(names), std::string::npos) << mistyped.error();

      // Leaving out an optional argument is legitimate and might run the command, so only its type
      // is tested.
      if (arg.optional) continue;
      call.erase(arg.name);
      auto missing = h.invoke(command, call);
      ASSERT_FALSE(missing.ok()) << command << " ran without " << arg.name;
      EXPECT_NE(missing.error().find(names), std::string::npos) << missing.error();
      checked += 1;
    }
  }
  // Guards against a run in which the loops found little or nothing to test. Only required
  // arguments that passed both checks are counted.
  EXPECT_GE(checked, 15) << "the table lists the commands' arguments";
}

TEST(IpcTable, TheFrameworkServesAndGrantsTheListedFacilities) {
  Harness h;
  auto table = ipc_table();
  ASSERT_FALSE(table["framework"].empty());
  for (const auto& [name, _] : table["framework"].items()) {
    std::string granted;
    // Keeps the last window in this order that has the grant. Any one will do, since the request
    // only has to get past the permission check.
    for (const char* window : {"main", "overlay", "panel"})
      if (h.program->app().config().allows(window, name)) granted = window;
    ASSERT_FALSE(granted.empty()) << name << " is granted to no window";

    auto answer = h.route(granted, "plugin:" + name);
    // The facility is called with no arguments, so it may well answer with an error, or not at
    // all. Only "not found" shows that nothing serves it.
    if (answer && !answer->ok()) {
      EXPECT_EQ(answer->error().find("not found"), std::string::npos) << name;
    }
  }
}

TEST(IpcTable, TheGeneratedEventNamesAreTheTables) {
  auto table = ipc_table();
  const auto& events = table["events"];
  // The keys are written out by hand and the values come from the generated constants. An event
  // added to the table needs a row here as well, or the maps differ.
  std::map<std::string, std::string> generated{
      {"away", ipc::events::native::away},
      {"back", ipc::events::native::back},
      {"quit", ipc::events::native::quit},
      {"main_hidden", ipc::events::native::main_hidden},
      {"main_shown", ipc::events::native::main_shown},
      {"menu_update", ipc::events::native::menu_update},
      {"overlay_anchor", ipc::events::native::overlay_anchor},
      {"hover", ipc::events::native::hover},
      {"oauth_callback", ipc::events::native::oauth_callback},
      {"panel_closing", ipc::events::native::panel_closing},
      {"focus_changed", ipc::events::native::focus_changed},
      {"new_links", ipc::events::native::new_links},
  };
  std::map<std::string, std::string> listed;
  for (const auto& [key, name] : events["native"].items()) listed[key] = name.get<std::string>();
  EXPECT_EQ(generated, listed);
  EXPECT_EQ(std::string(ipc::events::pages::state), events["pages"]["state"].get<std::string>());
}

}  // namespace
