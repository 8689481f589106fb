/*
 * Fires two light impacts and one medium one, then checks that the counters and the Info lines
 * agree for both kinds and that a missing device raises no warning or error.
 */
#include <gtest/gtest.h>

#include "platform/Haptics.h"
#include "support/LogCapture.h"

namespace {

TEST(Haptics, WithoutADeviceEachImpactIsCountedAndLoggedAsInformation) {
  tt::test::LogCapture log;
  tt::Haptics::LightImpact();
  tt::Haptics::LightImpact();
  tt::Haptics::MediumImpact();
  EXPECT_EQ(tt::Haptics::count(tt::HapticKind::Light), 2);
  EXPECT_EQ(tt::Haptics::count(tt::HapticKind::Medium), 1);
  EXPECT_EQ(log.Count(eng::LogLevel::Info, "light impact"), 2u);
  EXPECT_EQ(log.Count(eng::LogLevel::Info, "medium impact"), 1u);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning) + log.Count(eng::LogLevel::Error), 0u);
}

}  // namespace
