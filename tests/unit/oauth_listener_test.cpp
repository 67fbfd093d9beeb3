// The loopback listener over real sockets, with its time limits shortened.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "oauth/oauth.h"
#include "platform/fake/fake_platform.h"

namespace {

using namespace rdz::oauth;
using namespace std::chrono_literals;
using nlohmann::json;

// Plays the browser against the sign-in listener: hand-written HTTP requests travel over real
// loopback sockets while the test thread stands in for the main loop by draining the fake
// platform. A typical test starts an attempt, sends the callback from a second thread, pumps until
// the event reaches the sink, then gives a verdict and reads the page. The sink has no lock, so
// events must be emitted on the thread that pumps. The shared state below is 64 hex digits, inside
// the accepted range of 32 to 128.
const std::string kState(64, 'c');

struct RecordingSink : rdz::framework::EventSink {
  void emit(const std::string& event, const json& payload) override { events.push_back({event, payload}); }
  void emit_to(const std::string& label, const std::string& event, const json& payload) override {
    // Label and event are joined into one name, so a test can tell an event sent to one window
    // from a broadcast.
    targeted.push_back({label + ":" + event, payload});
  }
  std::vector<std::pair<std::string, json>> events;
  std::vector<std::pair<std::string, json>> targeted;
};

// A listening socket on a port the kernel chose, held until destroyed.
struct TakenPort {
  // The port field stays zero from the initialiser, which makes the kernel pick a free port;
  // getsockname then reads back which one. The checks are EXPECT because a fatal ASSERT cannot be
  // used in a constructor.
  TakenPort() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(::listen(fd, 4), 0);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~TakenPort() { release(); }
  // Setting fd to -1 makes a second call harmless. Without it the destructor would close the same
  // number again after an early release, and by then that number could belong to another socket.
  void release() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  int fd = -1;
  std::uint16_t port = 0;
};

// Three ports that were free a moment ago, so parallel test processes do not
// fight over the product's fixed ones.
std::array<std::uint16_t, 3> free_ports() {
  // All three are held at once so that the kernel has to hand out three different ports. The array
  // is built before the destructors free them.
  TakenPort a, b, c;
  return {a.port, b.port, c.port};
}

// Retry and poll are short for speed, while the deadlines are long enough not to fire by accident.
// A test about one deadline shortens just that one.
Options fast_options() {
  Options o;
  o.ports = free_ports();
  o.bind_retry = 5ms;
  o.poll = 5ms;
  o.unused_deadline = 10s;
  o.io_timeout = 1s;
  o.head_deadline = 3s;
  o.verdict_wait = 10s;
  return o;
}

// Returns a connected socket that the caller must close, or -1 when nobody listens on the port.
int connect_to(std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  // A server that never answers ends the read after five seconds instead of hanging the test run.
  timeval tv{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  return fd;
}

void send_all(int fd, const std::string& bytes) {
  // MSG_NOSIGNAL turns a write to a closed connection into a failed check rather than a signal
  // that kills the process. A failing ASSERT leaves this helper only, not the test that called it.
  ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

// Everything the server sends until it closes (empty when it closed at once).
std::string read_all(int fd) {
  std::string out;
  char buf[4096];
  while (true) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    // Zero is an orderly close and a negative value an error or the receive time-out; both end the
    // reply. The descriptor is closed afterwards, so callers must not use it again.
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

// Blocks until the server closes the connection. A callback that waits for a verdict therefore has
// to go through request_async, or the test thread could never give that verdict.
std::string request(std::uint16_t port, const std::string& bytes) {
  int fd = connect_to(port);
  if (fd < 0) return "<refused>";
  send_all(fd, bytes);
  return read_all(fd);
}

std::string get(const std::string& target) { return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }
// Puts the matching state in front, so the caller supplies only the outcome, such as code=abc.
std::string callback(const std::string& query) { return get("/callback?qm_state=" + kState + "&" + query); }

// A reply without a line break comes back whole, so an empty reply or "<refused>" shows up
// unchanged in a failed comparison.
std::string status_of(const std::string& reply) { return reply.substr(0, reply.find("\r\n")); }
// The text is returned as it stands in the page, still escaped, which lets tests check the
// escaping itself.
std::string message_of(const std::string& reply) {
  auto start = reply.find("<p style=\"font-size:18px\">");
  auto end = reply.find("</p>");
  if (start == std::string::npos || end == std::string::npos) return "<no page>";
  start += std::string("<p style=\"font-size:18px\">").size();
  return reply.substr(start, end - start);
}

// The probe is a real connection that is dropped without sending anything, so an open listener
// sees one more visitor for each call.
bool port_open(std::uint16_t port) {
  int fd = connect_to(port);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Each test keeps its OAuthState in a local variable, so the state is destroyed before the
// platform and sink that oauth_listen was given.
class OAuthListener : public ::testing::Test {
 protected:
  // Runs the fake main loop until `done` holds or the time is up.
  template <typename F>
  bool pump_until(F done, std::chrono::milliseconds limit = 5s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      platform.drain();
      if (done()) return true;
      std::this_thread::sleep_for(2ms);
    }
    // One last drain picks up work posted during the final sleep, so a result that arrives right
    // at the limit still counts.
    platform.drain();
    return done();
  }
  void pump_for(std::chrono::milliseconds span) {
    // The condition never holds, so the loop runs for the whole span. Tests use this to give an
    // unwanted event time to appear.
    pump_until([] { return false; }, span);
  }
  // Returns 0 on failure without stopping the test, because a fatal check cannot be used in a
  // function that returns a value.
  std::uint16_t listen(OAuthState& state, const std::string& value = kState) {
    auto reply = oauth_listen(state, sink, platform, value);
    EXPECT_TRUE(reply.ok()) << (reply.ok() ? "" : reply.error());
    return reply.ok() ? reply->port : 0;
  }
  // Sends a request from another thread, so the test can keep the main loop going.
  std::future<std::string> request_async(std::uint16_t port, std::string bytes) {
    // The async policy forces a real thread; a deferred call would not send anything until get().
    // Port and bytes are copied, so the thread does not depend on the caller's variables. If a
    // test ends early, the future's destructor waits for the request to finish.
    return std::async(std::launch::async, [port, bytes] { return request(port, bytes); });
  }
  std::vector<json> callbacks() const {
    std::vector<json> out;
    for (const auto& [name, payload] : sink.events) {
      if (name == "qm://oauth-callback") out.push_back(payload);
    }
    return out;
  }

  rdz::platform::fake::FakePlatform platform;
  RecordingSink sink;
};

TEST_F(OAuthListener, RefusesMalformedStatesAndAcceptsTheWholeRange) {
  OAuthState state(fast_options());
  // Lengths 31 and 129 lie just outside the range; the others are a non-hex letter, an empty text
  // and a trailing space at an otherwise valid length.
  const std::string refused[] = {std::string(31, 'a'), std::string(129, 'a'), std::string(63, 'a') + "g", "",
                                 std::string(32, 'a') + " "};
  for (const auto& value : refused) {
    auto reply = oauth_listen(state, sink, platform, value);
    ASSERT_FALSE(reply.ok()) << value;
    EXPECT_EQ(reply.error(), "Could not start sign-in. Try again.");
  }
  // Both ends of the range, 32 and 128, and a mix of upper and lower case. All three calls share
  // one state, so an attempt already running does not block the next.
  const std::string accepted[] = {std::string(32, 'a'), std::string(128, 'F'), "0123456789abcdefABCDEF0123456789"};
  for (const auto& value : accepted) {
    auto reply = oauth_listen(state, sink, platform, value);
    EXPECT_TRUE(reply.ok()) << value;
  }
}

TEST_F(OAuthListener, DeliversTheCodeThenAnswersWithTheVerdictOnce) {
  auto options = fast_options();
  OAuthState state(options);
  auto reply_port = oauth_listen(state, sink, platform, kState);
  ASSERT_TRUE(reply_port.ok());
  auto port = reply_port->port;
  // With every port free, the first in the list is the one used.
  EXPECT_EQ(port, options.ports[0]);
  EXPECT_EQ(json(*reply_port).dump(), R"({"port":)" + std::to_string(port) + "}");

  auto browser = request_async(port, callback("code=abc"));
  ASSERT_TRUE(pump_until([&] { return callbacks().size() == 1; }));
  EXPECT_EQ(callbacks()[0].dump(), R"({"code":"abc","error":null})");
  EXPECT_TRUE(sink.targeted.empty());
  // The browser waits for the main window's verdict.
  EXPECT_EQ(browser.wait_for(100ms), std::future_status::timeout);

  ASSERT_TRUE(oauth_finish(state, true, "ignored").ok());
  auto reply = browser.get();
  // The whole reply is compared, headers included. The message passed with a successful verdict
  // does not appear in it.
  EXPECT_EQ(reply, response("200 OK", page("Signed in to Rarederuza. You can close this tab.")));

  // The page went out, so the attempt is over and its port closes.
  EXPECT_TRUE(pump_until([&] { return !port_open(port); }));
  EXPECT_EQ(callbacks().size(), 1u);
}

TEST_F(OAuthListener, SecondCallbackOfAnAttemptIsRefusedWithoutASecondEvent) {
  OAuthState state(fast_options());
  auto port = listen(state);
  auto first = request_async(port, callback("code=abc"));
  ASSERT_TRUE(pump_until([&] { return callbacks().size() == 1; }));

  // Sent from the test thread without pumping: the refusal needs neither the main loop nor a
  // verdict, while the first browser goes on waiting.
  auto second = request(port, callback("code=other"));
  EXPECT_EQ(second, response("409 Conflict", page("This sign-in link was already used.")));

  ASSERT_TRUE(oauth_finish(state, false, "<b>x</b>").ok());
  auto reply = first.get();
  EXPECT_EQ(status_of(reply), "HTTP/1.1 200 OK");
  EXPECT_EQ(message_of(reply), "Sign-in did not finish: &lt;b&gt;x&lt;/b&gt;");
  pump_for(50ms);
  EXPECT_EQ(callbacks().size(), 1u);
}

TEST_F(OAuthListener, FailureMessageIsCutToTwoHundredCharactersBeforeEscaping) {
  OAuthState state(fast_options());
  auto port = listen(state);
  auto browser = request_async(port, callback("code=abc"));
  ASSERT_TRUE(pump_until([&] { return callbacks().size() == 1; }));

  // 199 two-byte characters, then "<" as the 200th and ">" as the 201st.
  std::string message;
  // Each é takes two bytes, so 199 of them make 398 bytes and a limit counted in bytes would cut
  // far too early. The "<" is character 200 and is kept, then grows to "&lt;". Had escaping come
  // first, the cut would have left a bare "&".
  for (int i = 0; i < 199; ++i) message += "\xC3\xA9";
  message += "<>" + std::string(99, 'z');
  ASSERT_TRUE(oauth_finish(state, false, message).ok());
  std::string expected = "Sign-in did not finish: ";
  for (int i = 0; i < 199; ++i) expected += "\xC3\xA9";
  expected += "&lt;";
  EXPECT_EQ(message_of(browser.get()), expected);
}

TEST_F(OAuthListener, BrowserGetsTheCheckPageWhenNoVerdictComes) {
  auto options = fast_options();
  options.verdict_wait = 150ms;
  OAuthState state(options);
  auto port = listen(state);
  // With both parameters present the error wins, and the event carries a null code.
  auto browser = request_async(port, callback("error=access_denied&code=x"));
  ASSERT_TRUE(pump_until([&] { return callbacks().size() == 1; }));
  EXPECT_EQ(callbacks()[0].dump(), R"({"code":null,"error":"access_denied"})");
  auto reply = browser.get();
  EXPECT_EQ(status_of(reply), "HTTP/1.1 200 OK");
  EXPECT_EQ(message_of(reply), "Check the Rarederuza window.");
  // A verdict that comes too late changes nothing and still succeeds.
  EXPECT_TRUE(oauth_finish(state, true, "").ok());
}

TEST_F(OAuthListener, FinishWithNobodyWaitingIsNotKeptForTheNextBrowser) {
  auto options = fast_options();
  options.verdict_wait = 300ms;
  OAuthState state(options);
  // No browser is waiting yet, so this verdict is dropped. Were it stored, the browser below would
  // get the signed-in page instead of the check page after 300 ms.
  EXPECT_TRUE(oauth_finish(state, true, "early").ok());
  auto port = listen(state);
  auto browser = request_async(port, callback("code=abc"));
  EXPECT_EQ(message_of(browser.get()), "Check the Rarederuza window.");
}

TEST_F(OAuthListener, AnswersWrongRequestsAndKeepsListening) {
  auto options = fast_options();
  // The unfinished head at the end of the table is answered only after a read times out, so a
  // short limit keeps the test quick.
  options.io_timeout = 150ms;
  OAuthState state(options);
  auto port = listen(state);
  const std::string not_found = response("404 Not Found", page("Not found."));
  const std::string foreign =
      response("400 Bad Request", page("This sign-in link is not from this Rarederuza window."));
  const std::pair<std::string, std::string> cases[] = {
      {"POST /callback?qm_state=" + kState + "&code=abc HTTP/1.1\r\nContent-Length: 0\r\n\r\n", not_found},
      {get("/callback/?qm_state=" + kState + "&code=abc"), not_found},
      {get("/"), not_found},
      {get("/callback?code=abc"), foreign},
      {get("/callback?qm_state=" + std::string(64, 'd') + "&code=abc"), foreign},
      {get("/callback?qm_state=" + kState.substr(1) + "&code=abc"), foreign},
      // A head that never ends is judged once a read goes quiet.
      {"GET / HTTP/1.1\r\n", not_found},
  };
  // Each case uses its own connection to the same attempt, so one wrong answer that ended the
  // attempt would make the following cases fail too.
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(request(port, bytes), expected) << bytes;
  pump_for(20ms);
  EXPECT_TRUE(callbacks().empty());
  EXPECT_TRUE(port_open(port));
}

TEST_F(OAuthListener, BindsTheSecondPortWhileTheFirstIsTaken) {
  // Holding all three together guarantees different numbers; releasing the last two leaves only
  // the first one taken.
  TakenPort first, second, third;
  auto options = fast_options();
  options.ports = {first.port, second.port, third.port};
  second.release();
  third.release();
  OAuthState state(options);
  EXPECT_EQ(listen(state), second.port);
}

TEST_F(OAuthListener, RetriesForTwentyPassesBeforeAskingToCloseOtherCopies) {
  TakenPort first, second, third;
  auto options = fast_options();
  options.ports = {first.port, second.port, third.port};
  options.bind_retry = 10ms;
  OAuthState state(options);

  auto started = std::chrono::steady_clock::now();
  auto reply = oauth_listen(state, sink, platform, kState);
  auto took = std::chrono::steady_clock::now() - started;
  ASSERT_FALSE(reply.ok());
  EXPECT_EQ(reply.error(), "Could not start sign-in. Close other copies of Rarederuza and try again.");
  EXPECT_GE(took, 19 * 10ms);  // nineteen pauses between twenty passes

  // A port that frees up during the retries is taken.
  options.bind_retry = 50ms;
  OAuthState patient(options);
  std::thread freer([&] {
    std::this_thread::sleep_for(60ms);
    third.release();
  });
  auto later = oauth_listen(patient, sink, platform, kState);
  // Joined before the fatal check, because leaving the test with a joinable thread would terminate
  // the process.
  freer.join();
  ASSERT_TRUE(later.ok());
  EXPECT_EQ(later->port, third.port);
}

TEST_F(OAuthListener, CancelStopsTheLoopWithoutAnEvent) {
  auto options = fast_options();
  options.unused_deadline = 1s;
  OAuthState state(options);
  auto port = listen(state);

  // A browser that connected before the cancel is told so.
  int early = connect_to(port);
  ASSERT_GE(early, 0);
  // Gives the listener time to accept the connection before the cancel, yet stays below the
  // one-second read time-out, so the browser can still send its request.
  pump_for(300ms);
  ASSERT_TRUE(oauth_cancel(state).ok());
  EXPECT_TRUE(pump_until([&] { return !port_open(port); }));
  send_all(early, callback("code=abc"));
  auto reply = read_all(early);
  EXPECT_EQ(status_of(reply), "HTTP/1.1 200 OK");
  EXPECT_EQ(message_of(reply), "Sign-in did not finish: Cancelled");

  pump_for(1s);  // past the unused deadline
  EXPECT_TRUE(callbacks().empty());
  EXPECT_TRUE(oauth_cancel(state).ok());  // nothing current: still fine
}

TEST_F(OAuthListener, UnusedAttemptTimesOutWithExactlyOneEvent) {
  auto options = fast_options();
  options.unused_deadline = 200ms;
  OAuthState state(options);
  auto port = listen(state);
  // Requests that fail the state check do not keep the attempt alive.
  EXPECT_EQ(status_of(request(port, get("/callback?code=abc"))), "HTTP/1.1 400 Bad Request");

  ASSERT_TRUE(pump_until([&] { return !callbacks().empty(); }));
  // Checked without further pumping: by the time the event is seen, the port is already closed.
  EXPECT_FALSE(port_open(port));
  // Longer than the 200 ms deadline, so a deadline that fired repeatedly would add a second event.
  pump_for(300ms);
  ASSERT_EQ(callbacks().size(), 1u);
  EXPECT_EQ(callbacks()[0].dump(), R"({"code":null,"error":"timed_out"})");
}

TEST_F(OAuthListener, UsedAttemptOutlivesTheDeadlineUntilItsPageIsSent) {
  auto options = fast_options();
  options.unused_deadline = 100ms;
  OAuthState state(options);
  auto port = listen(state);
  auto browser = request_async(port, callback("code=abc"));
  ASSERT_TRUE(pump_until([&] { return callbacks().size() == 1; }));
  // Well past the 100 ms deadline. The accepted callback keeps the port open until the verdict is
  // given and the page is out.
  pump_for(250ms);
  EXPECT_TRUE(port_open(port));
  ASSERT_TRUE(oauth_finish(state, true, "").ok());
  EXPECT_EQ(message_of(browser.get()), "Signed in to Rarederuza. You can close this tab.");
  EXPECT_TRUE(pump_until([&] { return !port_open(port); }));
  pump_for(50ms);
  EXPECT_EQ(callbacks().size(), 1u);  // no time-out after a used callback
}

TEST_F(OAuthListener, NewAttemptCancelsTheOldOne) {
  OAuthState state(fast_options());
  auto old_port = listen(state, std::string(64, 'a'));
  auto new_port = listen(state, kState);
  // The new attempt may bind the very port the old one gave up. That port then stays open, so
  // equal numbers also count as success.
  EXPECT_TRUE(pump_until([&] { return !port_open(old_port) || old_port == new_port; }));
  auto reply = request(new_port, get("/callback?qm_state=" + std::string(64, 'a') + "&code=abc"));
  EXPECT_EQ(status_of(reply), "HTTP/1.1 400 Bad Request");
  pump_for(20ms);
  EXPECT_TRUE(callbacks().empty());
}

TEST_F(OAuthListener, NinthConnectionIsClosedWithoutAReply) {
  auto options = fast_options();
  // The eight connections sit silent for 500 ms plus up to two seconds of polling, so both limits
  // must be longer or their slots would free up early.
  options.io_timeout = 3s;
  options.head_deadline = 4s;
  OAuthState state(options);
  auto port = listen(state);

  std::vector<int> held;
  for (int i = 0; i < 8; ++i) {
    held.push_back(connect_to(port));
    ASSERT_GE(held.back(), 0);
  }
  pump_for(500ms);  // all eight accepted and reading
  int ninth = connect_to(port);
  ASSERT_GE(ninth, 0);
  pollfd p{ninth, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 2000), 1);  // closed long before any time-out
  EXPECT_EQ(read_all(ninth), "");

  // The eight were live all along and still get their answers.
  for (int fd : held) send_all(fd, get("/"));
  for (int fd : held) EXPECT_EQ(status_of(read_all(fd)), "HTTP/1.1 404 Not Found");
  // Their slots are free again.
  pump_for(50ms);
  EXPECT_EQ(status_of(request(port, get("/"))), "HTTP/1.1 404 Not Found");
}

TEST_F(OAuthListener, SlowHeadIsDroppedAndFreesItsSlot) {
  auto options = fast_options();
  options.io_timeout = 300ms;
  options.head_deadline = 600ms;
  options.max_connections = 1;
  OAuthState state(options);
  auto port = listen(state);

  // Each byte comes well within the per-read time-out, the whole head never.
  int slow = connect_to(port);
  ASSERT_GE(slow, 0);
  auto started = std::chrono::steady_clock::now();
  std::string head = callback("code=abc");
  bool closed = false;
  // One byte goes out about every 100 ms, inside the 300 ms read limit. The head is over a hundred
  // bytes long and would need more than ten seconds, so the 600 ms head deadline has to end it.
  for (char c : head) {
    if (::send(slow, &c, 1, MSG_NOSIGNAL) != 1) {
      closed = true;
      break;
    }
    pollfd p{slow, POLLIN, 0};
    // The server sends nothing before the head is complete, so a readable socket here means it has
    // closed the connection.
    if (::poll(&p, 1, 100) == 1) {
      closed = true;
      break;
    }
  }
  auto took = std::chrono::steady_clock::now() - started;
  EXPECT_TRUE(closed);
  EXPECT_EQ(read_all(slow), "");
  EXPECT_GE(took, 500ms);
  EXPECT_LT(took, 1500ms);

  pump_for(20ms);
  EXPECT_TRUE(callbacks().empty());
  // With the only slot free again, a prompt browser is served.
  auto browser = request_async(port, callback("code=abc"));
  ASSERT_TRUE(pump_until([&] { return callbacks().size() == 1; }));
  ASSERT_TRUE(oauth_finish(state, true, "").ok());
  EXPECT_EQ(status_of(browser.get()), "HTTP/1.1 200 OK");
}

TEST_F(OAuthListener, TearingDownAnswersTheWaitingBrowserAndEndsEveryThread) {
  // Held in an optional so the test can destroy the state while connections are still open.
  std::optional<OAuthState> state(std::in_place, fast_options());
  auto port = listen(*state);
  auto browser = request_async(port, callback("code=abc"));
  ASSERT_TRUE(pump_until([&] { return callbacks().size() == 1; }));
  int idle = connect_to(port);  // still sending its head
  ASSERT_GE(idle, 0);
  pump_for(30ms);

  // Destruction must not wait out the ten-second verdict limit. The browser with an accepted
  // callback gets the check page, the idle one is closed without a reply, and the port is already
  // shut when reset returns.
  state.reset();
  EXPECT_EQ(message_of(browser.get()), "Check the Rarederuza window.");
  EXPECT_EQ(read_all(idle), "");
  EXPECT_FALSE(port_open(port));
}

}  // namespace
