#pragma once
// Sign-in through the system browser: a small HTTP listener on 127.0.0.1 that
// receives the identity provider's redirect, hands the code (or the
// provider's error) to the pages as "qm://oauth-callback", waits for the main
// window's verdict and answers the browser tab with a short result page.
//
// The IPC commands run on the main thread. Each attempt has one accept thread
// and at most a few connection threads doing blocking socket I/O; everything
// they tell the pages goes through Platform::post_main.

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "framework/events.h"
#include "oauth/http.h"
#include "platform/platform.h"

namespace rdz::oauth {

inline constexpr std::string_view kCallbackEvent = ipc::events::native::oauth_callback;

// The listener's ports and time limits. The defaults are the product's; tests
// shorten them.
struct Options {
  std::array<std::uint16_t, 3> ports{47821, 47822, 47823};
  int bind_passes = 20;                      // passes over the three ports
  std::chrono::milliseconds bind_retry{50};  // pause between passes
  std::chrono::milliseconds poll{50};        // accept loop, while nobody knocks
  std::chrono::milliseconds unused_deadline{std::chrono::seconds(300)};
  std::chrono::milliseconds io_timeout{std::chrono::seconds(2)};  // each read, each write
  // The whole request head must arrive within this, however it trickles in,
  // so a slow local client cannot hold the connection slots.
  std::chrono::milliseconds head_deadline{std::chrono::seconds(5)};
  std::chrono::milliseconds verdict_wait{std::chrono::seconds(30)};
  unsigned max_connections = 8;
};

struct PortReply {
  std::uint16_t port = 0;
};
// nlohmann::json(reply) gives {"port": ...}.
inline void to_json(nlohmann::json& out, const PortReply& reply) { out = {{"port", reply.port}}; }

// The program's one sign-in state, created empty at start-up. Its destructor
// cancels the current attempt, answers a waiting browser and joins every
// thread it started; the EventSink and Platform handed to oauth_listen must
// outlive it.
class OAuthState {
 public:
  explicit OAuthState(Options options = {});
  ~OAuthState();
  OAuthState(const OAuthState&) = delete;
  OAuthState& operator=(const OAuthState&) = delete;

  struct Shared;

 private:
  friend Result<PortReply> oauth_listen(OAuthState&, framework::EventSink&, platform::Platform&, const std::string&);
  friend Status oauth_cancel(OAuthState&);
  friend Status oauth_finish(OAuthState&, bool, const std::string&);
  std::shared_ptr<Shared> shared_;
};

// Starts a new attempt for this state value (32 to 128 hex digits), cancelling
// the one before, and answers the port it listens on.
Result<PortReply> oauth_listen(OAuthState& state, framework::EventSink& events, platform::Platform& platform,
                               const std::string& state_value);

// Cancels the current attempt, if any. A browser already waiting for a verdict
// keeps waiting.
Status oauth_cancel(OAuthState& state);

// The main window's verdict for the browser that is waiting; with nobody
// waiting it does nothing.
Status oauth_finish(OAuthState& state, bool ok, const std::string& message);

}  // namespace rdz::oauth
