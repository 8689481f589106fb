/*
 * Shows one alert without a real dialog: Show counts it, keeps its title and logs title and
 * message at once, while the close callback waits until the main-thread queue is drained.
 */
#include <gtest/gtest.h>

#include "engine/core/MainThread.h"
#include "platform/NativeAlert.h"
#include "support/LogCapture.h"

namespace {

TEST(NativeAlert, HeadlessLogsTheAlertAndAnswersAtTheNextQueueDrain) {
  tt::test::LogCapture log;
  bool closed = false;
  tt::NativeAlert::Show("Oops!", "There is no rewarded video available at this moment.", "OK", [&] { closed = true; });
  EXPECT_FALSE(closed) << "never called from inside Show";
  EXPECT_EQ(tt::NativeAlert::shownCount(), 1);
  EXPECT_EQ(tt::NativeAlert::lastTitle(), "Oops!");
  EXPECT_EQ(log.Count(eng::LogLevel::Info, "Oops!: There is no rewarded video"), 1u);
  eng::MainThread::Drain();
  EXPECT_TRUE(closed);
}

}  // namespace
