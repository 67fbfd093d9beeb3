#include "quit.h"

#include <iostream>

namespace rdz::quit {

bool Quit::on_exit_requested() {
  switch (phase_) {
    case Phase::ready: return false;
    case Phase::waiting: return true;  // a further request during the wait is swallowed
    case Phase::running: break;
  }
  phase_ = Phase::waiting;
  events_.emit_to("main", ipc::events::native::quit, nullptr);
  waiter_ = platform_.schedule(kSignOffWait, [this] {
    waiter_ = 0;
    // So a quit that had to wait out the deadline can be told from one the page signed off.
    std::cerr << kSignOffMissed << "\n";
    finish_waiting();
  });
  return true;
}

void Quit::finish_waiting() {
  if (phase_ != Phase::waiting) return;
  phase_ = Phase::ready;
  if (waiter_) platform_.cancel(waiter_);
  waiter_ = 0;
  // Requested from the loop, not from inside the command that answered.
  platform_.post_main([this] { request_exit_(); });
}

void Quit::quit_ready() { finish_waiting(); }

void Quit::restart_app() {
  restart_ = true;
  request_exit_();
}

}  // namespace rdz::quit
