#pragma once
// Everything product-side runs on the main loop's thread; only the few
// threads that do blocking I/O run elsewhere, and they hand their results to
// the main loop. State that lives on the main loop therefore has no lock: a
// ThreadChecker stands where the lock would be and says so when that promise
// is broken. Development and test builds check (RDZ_THREAD_CHECKS); release
// builds compile the check away.

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace rdz::base {

class ThreadChecker {
 public:
  // Bound to the thread that makes it.
  ThreadChecker() = default;

  // Ends the program with a message naming `what` when called on any other
  // thread: touching main-loop state from a worker is a bug, never a case to
  // recover from.
  void check(const char* what) const {
#ifdef RDZ_THREAD_CHECKS
    if (std::this_thread::get_id() != owner_) {
      std::fprintf(stderr, "thread check: %s used off the main loop's thread\n", what);
      std::abort();
    }
#else
    (void)what;
#endif
  }

 private:
  std::thread::id owner_ = std::this_thread::get_id();
};

}  // namespace rdz::base
