#include <gtest/gtest.h>

#include <thread>

#include "platform/fake/fake_platform.h"
#include "presence.h"
#include "update_menu.h"

namespace {

using namespace rdz;

struct NoSink : framework::EventSink {
  void emit(const std::string&, const nlohmann::json&) override {}
  void emit_to(const std::string&, const std::string&, const nlohmann::json&) override {}
};

template <typename F>
void off_the_main_thread(F&& f) {
  std::thread(std::forward<F>(f)).join();
}

// Main-loop state has no locks; touching it from another thread is a bug the
// development and test builds stop at once.
TEST(ThreadCheck, MainLoopStateUsedFromAnotherThreadEndsTheProgram) {
#ifndef RDZ_THREAD_CHECKS
  GTEST_SKIP() << "this build does not check threads";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  platform::fake::FakePlatform platform;
  platform.assert_main_thread("the test's state");  // the thread that made the platform is fine
  EXPECT_DEATH(off_the_main_thread([&] { platform.assert_main_thread("the test's state"); }),
               "the test's state used off the main loop's thread");

  NoSink sink;
  presence::Presence presence(sink);
  EXPECT_DEATH(off_the_main_thread([&] { presence.on_presence_notification(presence::Direction::away, "locked"); }),
               "the presence flag used off the main loop's thread");

  update_menu::UpdateMenu menu;
  EXPECT_TRUE(update_menu::set_update_menu(menu, true).ok());
  EXPECT_DEATH(off_the_main_thread([&] { (void)update_menu::set_update_menu(menu, true); }),
               "the update menu used off the main loop's thread");
#endif
}

}  // namespace
