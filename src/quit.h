#pragma once
// The two-phase quit: the first exit request is held back while the main
// window signs off ("system-quit"), and goes ahead on `quit_ready` or after
// 1.5 s at the latest. A restart takes the same road.

#include <chrono>
#include <functional>

#include "framework/events.h"
#include "platform/platform.h"

namespace rdz::quit {

inline constexpr std::chrono::milliseconds kSignOffWait{1500};
// Written to stderr when the wait runs out.
inline constexpr const char* kSignOffMissed = "quit: the main window did not sign off in time; quitting without it";

enum class Phase { running, waiting, ready };

class Quit {
 public:
  // request_exit asks the framework for an exit again; it comes back through
  // on_exit_requested.
  Quit(platform::Platform& platform, framework::EventSink& events, std::function<void()> request_exit)
      : platform_(platform), events_(events), request_exit_(std::move(request_exit)) {}

  // For every exit request: true to hold it back.
  bool on_exit_requested();
  void quit_ready();
  void restart_app();

  Phase phase() const { return phase_; }
  bool restart_requested() const { return restart_; }

 private:
  void finish_waiting();

  platform::Platform& platform_;
  framework::EventSink& events_;
  std::function<void()> request_exit_;
  Phase phase_ = Phase::running;
  bool restart_ = false;
  platform::TimerId waiter_ = 0;
};

}  // namespace rdz::quit
