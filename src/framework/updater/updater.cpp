/*
 * Answers the two updater commands by running blocking work on a worker thread and posting the
 * outcome to the main loop. A check fetches and parses the manifest and keeps a newer release in
 * offered_; an install needs that release, then downloads, verifies and installs it. busy_ and
 * offered_ are used by the request handlers and the posted closures but not by the worker itself,
 * so they carry no lock, while stop_ is atomic because the running transfer polls it.
 */
#include "framework/updater/updater.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "framework/args.h"
#include "framework/updater/install.h"
#include "framework/updater/minisign.h"
#include "framework/updater/version.h"

namespace rdz::framework::updater {
namespace {

namespace fs = std::filesystem;

constexpr long kNoContent = 204;
constexpr long kOk = 200;

}  // namespace

Result<std::optional<Release>> check_for_update(const UpdaterOptions& options, const std::atomic<bool>* stop) {
  if (options.endpoint.empty()) return std::optional<Release>();
  auto response = fetch_text(options.endpoint, options.fetch, stop);
  if (!response) return err(response.error());
  if (response->status == kNoContent) return std::optional<Release>();
  if (response->status != kOk) return err("the update server answered " + std::to_string(response->status));
  auto release = parse_manifest(response->body, options.platform);
  if (!release) return err(release.error());
  if (!is_newer(release->version, options.running_version)) return std::optional<Release>();
  return std::optional<Release>(std::move(*release));
}

Status download_and_install(const UpdaterOptions& options, const Release& release, const DownloadEvents& events,
                            const std::atomic<bool>* stop) {
  if (!options.install_root) return err(kNeedsInstalledCopy);
  if (options.public_key.empty()) return err("no update key is configured");
  // Key and signature are parsed before the download, so a bad setting or manifest fails without
  // fetching the archive.
  auto key = parse_public_key(options.public_key);
  if (!key) return err(key.error());
  auto signature = parse_signature(release.signature);
  if (!signature) return err(signature.error());

  const fs::path root(*options.install_root);
  // The process id in the name keeps two running copies from writing to the same file.
  auto partial = root / (".download-" + std::to_string(::getpid()) + ".part");
  // Deletes the download on every return below, also after a failed or partial transfer. On
  // success it runs after install_version has returned and so no longer needs the archive.
  struct Removal {
    fs::path path;
    ~Removal() {
      std::error_code ignored;
      fs::remove(path, ignored);
    }
  } removal{partial};
  if (auto s = fetch_to_file(release.url, partial.string(), options.fetch, events, stop); !s) return s;
  if (auto s = verify_file(partial.string(), *key, *signature); !s) return s;
  return install_version(root.string(), release.version, partial.string());
}

Updater::Updater(platform::Platform& platform, Events& events, UpdaterOptions options)
    : platform_(platform), events_(events), options_(std::move(options)) {}

// stop_ is set first so a running transfer ends soon, and alive_ is cleared so closures still
// waiting in the main loop leave this object alone. The join comes before the members go, as the
// worker uses options_ and stop_. Verifying and unpacking do not look at stop_, so the join waits
// for them to finish.
Updater::~Updater() {
  stop_ = true;
  *alive_ = false;
  if (worker_.joinable()) worker_.join();
}

void Updater::add_to(Router& router) {
  router.add("updater|check", [this](Request& r) { check(r); });
  router.add("updater|download_and_install", [this](Request& r) { install(r); });
}

// Returns false until the previous step's answer has been handled, not just until its thread is
// done, because the posted closure clears busy_.
bool Updater::start(std::function<void()> work) {
  if (busy_) return false;
  // Assigning to a std::thread that is still joinable would terminate the program, so the old one
  // is joined even though its work is over.
  if (worker_.joinable()) worker_.join();  // finished: its answer has been posted
  busy_ = true;
  worker_ = std::thread(std::move(work));
  return true;
}

void Updater::check(Request& request) {
  // Copied because the answer is sent after this call has returned, when request may be gone.
  auto reply = request.reply;
  auto alive = alive_;
  bool started = start([this, reply, alive] {
    auto found = check_for_update(options_, &stop_);
    platform_.post_main([this, reply, alive, found = std::move(found)]() mutable {
      // Must come before any use of a member: the updater may have been destroyed between posting
      // and running.
      if (!*alive) return;
      busy_ = false;
      if (!found) return reply(err(found.error()));
      // Also clears an earlier offer when nothing newer was found. A failed check has returned
      // above and leaves the earlier offer in place.
      offered_ = *found;
      if (!*found) return reply(nlohmann::json(nullptr));
      reply(nlohmann::json{{"version", (*found)->version},
                           {"currentVersion", options_.running_version},
                           {"notes", (*found)->notes},
                           {"pubDate", (*found)->pub_date}});
    });
  });
  if (!started) request.reply(err("an update step is already running"));
}

void Updater::install(Request& request) {
  auto channel = Args(request.command, request.args).integer("onEvent");
  if (!channel) return request.reply(err(channel.error()));
  if (!offered_) return request.reply(err("no update was found to install"));
  auto reply = request.reply;
  auto alive = alive_;
  auto label = request.window;
  auto id = *channel;
  // The worker gets its own copy, so a change to offered_ cannot reach a running install.
  auto release = *offered_;
  // Download events fire on the worker thread, so each message is posted to the main loop, which
  // holds the only call to events_. Window label and channel id are captured by value to outlast
  // the request.
  auto send = [this, alive, label, id](nlohmann::json message) {
    platform_.post_main([this, alive, label, id, message = std::move(message)] {
      if (*alive) events_.send_channel(label, id, message);
    });
  };
  bool started = start([this, reply, alive, release, send] {
    DownloadEvents events;
    events.started = [send](std::optional<std::uint64_t> length) {
      nlohmann::json data = nlohmann::json::object();
      // An unknown length is sent as null, so the receiver can tell it from a length of 0.
      data["contentLength"] = length ? nlohmann::json(*length) : nlohmann::json(nullptr);
      send({{"event", "Started"}, {"data", data}});
    };
    events.progress = [send](std::size_t chunk) { send({{"event", "Progress"}, {"data", {{"chunkLength", chunk}}}}); };
    auto done = download_and_install(options_, release, events, &stop_);
    if (done) send({{"event", "Finished"}});
    platform_.post_main([this, reply, alive, done] {
      if (!*alive) return;
      busy_ = false;
      if (!done) return reply(err(done.error()));
      // Cleared only on success: a failed install can be tried again at once, while after a good
      // one a new check has to find a release first.
      offered_.reset();
      reply(nlohmann::json(nullptr));
    });
  });
  if (!started) request.reply(err("an update step is already running"));
}

}  // namespace rdz::framework::updater
