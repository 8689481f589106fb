// Service start-up: the gate's callback rules, sign-in, messaging set-up and the
// notification permission by API level.
#include <gtest/gtest.h>

#include "engine/core/MainThread.h"
#include "engine/core/SaveDir.h"
#include "engine/core/StaticState.h"
#include "engine/core/Settings.h"
#include "platform/AppServices.h"
#include "services/AppServicesAuth.h"
#include "services/AppServicesInstance.h"
#include "services/AppServicesMessaging.h"
#include "services/CrashReporterInit.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace tt {
namespace {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::SaveDir::Set(h.saveDir()); }
  // Joins the workers before stepping the frame, so that whatever they queued for the main thread
  // is there when the frame drains it. The pair is repeated because a callback run in one round
  // can start work that needs the next.
  void Settle(int frames = 3) {
    for (int i = 0; i < frames; ++i) {
      AppServices::JoinWorkers();
      h.StepFrames(1);  // drains the main-thread queue
    }
  }
  test::GameHarness h;
};

TEST_F(ServicesTest, WaitingCallbacksRunOnceInOrderAfterSuccess) {
  std::vector<int> order;
  // All three are registered before anything has been drained, so they must wait. The list is
  // captured by reference and the number by copy, which lets each callback push its own 1, 2 or 3.
  for (int i = 1; i <= 3; ++i) AppServicesInstance::ChecAndTryInit([&order, i] { order.push_back(i); });
  EXPECT_TRUE(AppServicesInstance::isInitializing());
  EXPECT_TRUE(order.empty());
  Settle();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(AppServicesInstance::HasInstance());
  AppServicesInstance::ChecAndTryInit([&] { order.push_back(4); });  // runs at once
  EXPECT_EQ(order.back(), 4);
  // Another settle would expose a replay of the first three callbacks: the size has to stay 4.
  Settle();
  EXPECT_EQ(order.size(), 4u);
}

TEST_F(ServicesTest, FailedCheckKeepsCallbacksForTheNextCheck) {
  eng::Settings::SetString(eng::Settings::kServicesDependencyCheck, eng::Settings::kDependencyFail);
  int runs = 0;
  // Capture starts before the check so that the error written while settling is counted.
  test::LogCapture log;
  AppServicesInstance::ChecAndTryInit([&] { ++runs; });
  Settle();
  EXPECT_FALSE(AppServicesInstance::HasInstance());
  EXPECT_FALSE(AppServicesInstance::isInitializing());
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "UnavailableOther"), 1u);
  // The failed check still holds its callback, yet isInitializing is false again, which lets the
  // next call start a new check.
  EXPECT_EQ(AppServicesInstance::waitingCallbacks(), 1u);

  eng::Settings::SetString(eng::Settings::kServicesDependencyCheck, eng::Settings::kDependencyAvailable);
  AppServicesInstance::ChecAndTryInit([&] { runs += 10; });
  Settle();
  // The kept callback adds 1 and the new one 10, so 11 means that both ran exactly once. A lost
  // first callback would give 10, a repeated one 12.
  EXPECT_EQ(runs, 11);
}

TEST_F(ServicesTest, ComponentsSignInAndReceiveTheToken) {
  auto& go = h.scene().CreateGameObject("Services");
  go.AddComponent<AppServicesAuth>();
  auto& messaging = go.AddComponent<AppServicesMessaging>();
  go.AddComponent<CrashReporterInit>();
  int afterSetUp = 0;
  messaging.eventAfterRequestNotification.push_back([&] { ++afterSetUp; });
  std::vector<std::string> heard;
  // Both listeners are added before settling, so they are in place when the set-up finishes and
  // the token arrives. The comparison below wants exactly one token, equal to the stored one.
  AppServicesMessaging::EventOnTokenReceived().push_back([&](const TokenReceivedEventArgs& a) { heard.push_back(a.Token); });
  Settle(6);
  EXPECT_EQ(AppServicesAuth::userID().size(), 28u);
  EXPECT_TRUE(CrashReporterInit::isInitialized());
  EXPECT_EQ(afterSetUp, 1);
  ASSERT_TRUE(AppServicesMessaging::MessagingToken());
  EXPECT_EQ(heard, std::vector<std::string>{*AppServicesMessaging::MessagingToken()});

  std::vector<std::string> from;
  AppServicesMessaging::EventOnMessageReceived().push_back([&](const AppServices::Message& m) { from.push_back(m.from); });
  AppServices::DeliverMessage({"sender-1", "hi"});
  // The listener's result is read after a round of settling, so the test does not depend on the
  // message being handed over inside DeliverMessage.
  Settle(1);
  EXPECT_EQ(from, std::vector<std::string>{"sender-1"});
}

TEST_F(ServicesTest, FailedGateLeavesServicesSilent) {
  eng::Settings::SetString(eng::Settings::kServicesDependencyCheck, eng::Settings::kDependencyFail);
  auto& go = h.scene().CreateGameObject("Services");
  go.AddComponent<AppServicesAuth>();
  go.AddComponent<AppServicesMessaging>();
  go.AddComponent<CrashReporterInit>();
  // Waits the same six rounds as the successful case, so the empty results come from the failed
  // gate and not from a shorter wait.
  Settle(6);
  EXPECT_TRUE(AppServicesAuth::userID().empty());
  EXPECT_FALSE(AppServicesMessaging::MessagingToken());
  EXPECT_FALSE(CrashReporterInit::isInitialized());
}

TEST_F(ServicesTest, NotificationPermissionFromApiLevel33) {
  struct {
    const char* os;
    // No value means that the text yields no API level, and then no permission is requested. The
    // Linux text is the awkward case: it has a dash followed by digits, "-13", but must not be
    // read as level 13.
    std::optional<int> level;
    // Total after both Init calls: level 33 gives 1 rather than 2, level 31 gives 0.
    int requests;
  } cases[] = {
      {"Android OS 12 / API-31 (SP1A)", 31, 0},
      {"Android OS 13 / API-33 (TQ3A)", 33, 1},
      {"Linux 6.1.0-13-amd64", std::nullopt, 0},
      {"no dash here", std::nullopt, 0},
      {"", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AppServicesMessaging::ApiLevelOf(c.os), c.level) << c.os;
    // Each case starts from clean static state, before its own harness is built, so that a
    // permission granted or counted in one row cannot affect the next.
    eng::StaticState::ResetAll();
    test::GameHarness run;
    eng::SaveDir::Set(run.saveDir());
    // The lambda stored in static state owns a copy of the text and does not refer to the loop's
    // variables.
    const std::string os = c.os;
    AppServicesMessaging::OperatingSystemText() = [os] { return os; };
    auto& m = run.scene().CreateGameObject("M").AddComponent<AppServicesMessaging>();
    m.Init();
    m.Init();  // granted after the first request: not asked again
    AppServices::JoinWorkers();
    EXPECT_EQ(AppServices::permissionRequests(), c.requests) << c.os;
  }
}

}  // namespace
}  // namespace tt
