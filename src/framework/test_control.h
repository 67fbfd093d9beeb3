#pragma once
// Test builds only: a local socket through which the desktop tests drive the
// real program (run script in a view, list windows, quit). The product build
// has no such door.

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/app.h"

namespace rdz::framework {

// Requests and answers are JSON, one per line, answered in order:
//   {"op":"eval","window":"main","script":"return document.title"} -> {"ok":true,"value":...}
//   {"op":"windows"} -> {"ok":true,"value":[{"label":"main","xid":123,"visible":true}]}
//   {"op":"show","window":"overlay"}, {"op":"hide","window":"main"}
//   {"op":"quit"}
//   {"op":"marks"} -> {"ok":true,"value":{"context":1766...,"windows":...}}: when each
//     start-up step ended, wall-clock milliseconds, for the benchmarks' breakdown
// One thread reads every connection and hands each request to the main loop,
// which answers it; the thread is stopped and joined when this goes.
// Start-up steps in the order they ended, each with its wall-clock time in
// milliseconds.
using StartupMarks = std::vector<std::pair<std::string, double>>;

class TestControl {
 public:
  // Listens on `path`, replacing whatever is there.
  static Result<std::unique_ptr<TestControl>> start(App& app, const std::string& path, StartupMarks marks = {});
  ~TestControl();
  TestControl(const TestControl&) = delete;
  TestControl& operator=(const TestControl&) = delete;

 private:
  TestControl(int listen_fd, int wake_read, int wake_write, StartupMarks marks)
      : listen_fd_(listen_fd), wake_read_(wake_read), wake_write_(wake_write), marks_(std::move(marks)) {}

  int listen_fd_;
  int wake_read_;
  int wake_write_;
  const StartupMarks marks_;
  std::thread reader_;
};

}  // namespace rdz::framework
