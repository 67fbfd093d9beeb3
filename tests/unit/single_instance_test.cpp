/*
 * Checks that one running copy holds a lock and a socket, and that later launches hand it their
 * links. The order is claim(), then serve(), then forward() from the launching side; a claim made
 * while the lock is held gives null. Links travel as one JSON line over a Unix socket and reach
 * the callback when the main loop is drained. Further tests cover stalled clients, other users,
 * leftover files, the fallback directory and stopping in mid-connection.
 */
#include "framework/single_instance.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/fake/fake_platform.h"

// posix_spawnp takes the environment as an argument, and POSIX leaves it to the program to declare
// this variable.
extern char** environ;

namespace {

using namespace rdz;
using namespace rdz::framework;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A runtime directory of the test's own, as the desktop gives every user.
struct InstanceTest : ::testing::Test {
  std::filesystem::path dir;
  // Stays empty if the variable was not set, so that TearDown can tell restoring it from unsetting
  // it.
  std::optional<std::string> saved_runtime;
  platform::fake::FakePlatform platform;
  // Gets one entry per launch heard, an empty one if the launch brought no links. It is filled
  // while platform drains, on the test's own thread, so it needs no lock.
  std::vector<std::vector<std::string>> heard;

  void SetUp() override {
    // The process id keeps parallel runs apart, and the clock count keeps apart the tests of one
    // process.
    dir = std::filesystem::temp_directory_path() / ("rdz-instance-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(Clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) saved_runtime = runtime;
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  void TearDown() override {
    if (saved_runtime) ::setenv("XDG_RUNTIME_DIR", saved_runtime->c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(dir);
  }

  InstancePaths paths() {
    auto p = SingleInstance::paths("app.example.test");
    EXPECT_TRUE(p.ok()) << (p.ok() ? "" : p.error());
    return *p;
  }

  std::unique_ptr<SingleInstance> claim() {
    auto claimed = SingleInstance::claim(paths());
    EXPECT_TRUE(claimed.ok()) << (claimed.ok() ? "" : claimed.error());
    // Null can also mean that another copy holds the lock, which does not fail the test here, so
    // callers check the pointer.
    return claimed.ok() ? std::move(*claimed) : nullptr;
  }

  SingleInstance::OnSecondLaunch recorder() {
    // Captures the fixture, so an instance that serves with it must not outlive the test.
    return [this](std::vector<std::string> links) { heard.push_back(std::move(links)); };
  }

  void drain_until(std::size_t count) {
    // Gives up after 200 rounds of 5 ms, about a second, without failing, so the caller has to
    // check the count itself.
    for (int i = 0; i < 200 && heard.size() < count; ++i) {
      platform.drain();
      std::this_thread::sleep_for(5ms);
    }
  }
};

// A client that holds a connection open and says nothing useful.
int connect_to(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address is zeroed and the copy leaves out its last byte, so the path stays
  // null-terminated; a path that is too long is cut.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The caller owns the descriptor and closes it.
  return fd;
}

TEST_F(InstanceTest, ALaterLaunchHandsItsLinksToTheRunningCopy) {
  EXPECT_FALSE(SingleInstance::forward(paths().socket, {}, 200ms)) << "nobody runs yet";
  auto running = claim();
  ASSERT_TRUE(running);
  running->serve(platform, recorder());
  // The quotes in the second link check that links are escaped on their way through the JSON line.
  EXPECT_TRUE(SingleInstance::forward(paths().socket, {"rarederuza://room/1", "rarederuza://x?y=\"z\""}));
  EXPECT_TRUE(SingleInstance::forward(paths().socket, {}));
  drain_until(2);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], (std::vector<std::string>{"rarederuza://room/1", "rarederuza://x?y=\"z\""}));
  // A launch without links is still reported, so the running copy can react to it.
  EXPECT_TRUE(heard[1].empty());
}

TEST_F(InstanceTest, WhileACopyHoldsTheLockNoLaunchTakesOverOrRemovesItsSocket) {
  auto running = claim();
  ASSERT_TRUE(running);
  auto second = SingleInstance::claim(paths());
  // A held lock is not an error: the result is ok and carries a null pointer.
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(*second, nullptr) << "the lock says a copy runs";
  // A copy that has not started hearing yet keeps its socket; a launch that
  // gets no answer in time leaves it be.
  EXPECT_FALSE(SingleInstance::forward(paths().socket, {"rarederuza://x"}, 300ms));
  EXPECT_TRUE(std::filesystem::exists(paths().socket));
  running->serve(platform, recorder());
  EXPECT_TRUE(SingleInstance::forward(paths().socket, {"rarederuza://y"}));
  // The launch that gave up may still be heard once serving starts, so this waits for up to two
  // entries and the test looks at the last. If just one comes, the wait runs out after about a
  // second.
  drain_until(2);
  EXPECT_EQ(heard.back(), (std::vector<std::string>{"rarederuza://y"}));
}

TEST_F(InstanceTest, ASocketLeftByACrashDoesNotBlockStarting) {
  auto p = paths();
  {
    // The block's end lets go of the lock, so that the leftover file below is there with nobody
    // behind it.
    auto first = claim();
    ASSERT_TRUE(first);
  }
  // A file left behind with nobody holding the lock.
  std::fclose(std::fopen(p.socket.c_str(), "w"));
  EXPECT_FALSE(SingleInstance::forward(p.socket, {}, 200ms));
  // The claim has to succeed with a plain file in the socket's place, and the forward below proves
  // that a working socket took its place.
  auto second = claim();
  ASSERT_TRUE(second);
  second->serve(platform, recorder());
  EXPECT_TRUE(SingleInstance::forward(p.socket, {"rarederuza://z"}));
}

TEST_F(InstanceTest, AStalledClientHoldsUpNobodyAndIsLetGo) {
  auto running = claim();
  ASSERT_TRUE(running);
  // A deadline of 300 ms keeps the wait for the stalled client short.
  running->serve(platform, recorder(), 300ms);
  // Trickles a byte now and then, never a whole line.
  int stalled = connect_to(paths().socket);
  ASSERT_EQ(::send(stalled, "{", 1, MSG_NOSIGNAL), 1);
  auto started = Clock::now();
  EXPECT_TRUE(SingleInstance::forward(paths().socket, {"rarederuza://through"}));
  // 250 ms is less than the stalled client's 300 ms, so this launch cannot have been served by
  // waiting for that one to time out.
  EXPECT_LT(Clock::now() - started, 250ms) << "heard at once, beside the stalled one";
  drain_until(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], (std::vector<std::string>{"rarederuza://through"}));
  (void)::send(stalled, "\"", 1, MSG_NOSIGNAL);
  // Past its own deadline the stalled client is closed unanswered.
  char answer[4];
  timeval wait{2, 0};
  ::setsockopt(stalled, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  // A closed connection gives 0. If it stayed open, the two-second limit would end the call with
  // -1 instead of hanging the test.
  EXPECT_EQ(::recv(stalled, answer, sizeof answer, 0), 0);
  ::close(stalled);
}

TEST_F(InstanceTest, NeitherEndTrustsAnotherUser) {
  auto running = claim();
  ASSERT_TRUE(running);
  // A listener running as someone else (here: as anybody but the user the
  // launch expects) is not the running copy.
  running->serve(platform, recorder());
  EXPECT_FALSE(SingleInstance::forward(paths().socket, {"rarederuza://secret"}, 1s, ::getuid() + 1));
  // There is no event to wait for when nothing should arrive, so a wrongly delivered link gets 50
  // ms to show up.
  std::this_thread::sleep_for(50ms);
  platform.drain();
  EXPECT_TRUE(heard.empty()) << "no links were sent";

  // A copy hears only its own user.
  running.reset();
  // The first copy has to be gone by now, or this claim would give null.
  auto strict = claim();
  ASSERT_TRUE(strict);
  // The roles are turned round: now the listener expects another user, so it gives this launch no
  // confirmation and forward returns false.
  strict->serve(platform, recorder(), kConnectionDeadline, ::getuid() + 1);
  EXPECT_FALSE(SingleInstance::forward(paths().socket, {"rarederuza://x"}, 1s));
  std::this_thread::sleep_for(50ms);
  platform.drain();
  EXPECT_TRUE(heard.empty());
}

TEST_F(InstanceTest, WithoutARuntimeDirectoryTheFallbackIsPrivateAndOnlyEverOurs) {
  ::unsetenv("XDG_RUNTIME_DIR");
  // The fallback lies in the shared /tmp, so the process id keeps this run's directory apart from
  // others.
  std::string identifier = "app.example.test-" + std::to_string(::getpid());
  auto ours = SingleInstance::paths(identifier);
  ASSERT_TRUE(ours.ok()) << ours.error();
  EXPECT_EQ(ours->dir, "/tmp/" + identifier + "-" + std::to_string(::getuid()));
  struct stat info {};
  ASSERT_EQ(::stat(ours->dir.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // Opened up by hand: closed again.
  ::chmod(ours->dir.c_str(), 0755);
  ASSERT_TRUE(SingleInstance::paths(identifier).ok());
  ASSERT_EQ(::stat(ours->dir.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  std::filesystem::remove_all(ours->dir);

  // Whoever made the directory first owns it: here that is this user, so
  // for any other user it is refused.
  uid_t other = ::getuid() + 1;
  std::string theirs = "/tmp/" + identifier + "-" + std::to_string(other);
  // The directory is made by the current user but named and checked for the next user id, so owner
  // and expected user differ without a second account.
  auto refused = SingleInstance::paths(identifier, other);
  EXPECT_FALSE(refused.ok());
  if (!refused.ok()) {
    EXPECT_NE(refused.error().find("belongs to another user"), std::string::npos) << refused.error();
  }
  std::filesystem::remove_all(theirs);
}

TEST_F(InstanceTest, TheLockIsNotInheritedByProgramsStartedFromTheCopy) {
  auto running = claim();
  ASSERT_TRUE(running);
  // A program the copy starts (a restart's execv, a browser) outlives it.
  pid_t child = 0;
  char sleep_arg[] = "sleep";
  char seconds[] = "3";
  char* argv[] = {sleep_arg, seconds, nullptr};
  // Starts while the lock is held and sleeps for 3 seconds, so the child is still running when the
  // next claim is made.
  ASSERT_EQ(::posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
  running.reset();
  auto next = claim();
  EXPECT_TRUE(next) << "the lock went with the copy that held it";
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

TEST_F(InstanceTest, StoppingWithAConnectionInFlightJoinsTheListener) {
  auto running = claim();
  ASSERT_TRUE(running);
  running->serve(platform, recorder());
  // One client stops in mid-line and the other sends a whole line, so the stop meets both kinds of
  // connection.
  int half = connect_to(paths().socket);
  ASSERT_EQ(::send(half, "{\"links\":", 9, MSG_NOSIGNAL), 9);
  int whole = connect_to(paths().socket);
  std::string line = "{\"links\":[\"rarederuza://late\"]}\n";
  ASSERT_EQ(::send(whole, line.data(), line.size(), MSG_NOSIGNAL), static_cast<ssize_t>(line.size()));
  std::this_thread::sleep_for(20ms);
  auto started = Clock::now();
  running.reset();
  // Stopping must not wait for the half-sent line to be finished.
  EXPECT_LT(Clock::now() - started, 1s);
  EXPECT_FALSE(std::filesystem::exists(paths().socket)) << "the copy removes its own socket";
  // What was handed over before the stop is delivered, on the main loop.
  platform.drain();
  // Whether the whole line was read before the stop depends on timing, so none or one is right.
  // Two would mean that the half line was taken as a launch.
  EXPECT_LE(heard.size(), 1u);
  ::close(half);
  ::close(whole);
}

}  // namespace
