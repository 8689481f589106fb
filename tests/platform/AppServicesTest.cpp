// App-services stand-in: the forced dependency result, the per-install identity, and that
// every completion arrives through the main-thread queue.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/MainThread.h"
#include "engine/core/SaveDir.h"
#include "engine/core/StaticState.h"
#include "engine/core/Settings.h"
#include "platform/AppServices.h"
#include "support/GameHarness.h"

namespace tt {
namespace {

class AppServicesTest : public ::testing::Test {
 protected:
  // The harness folder stands for one install: whatever identity is kept lives there.
  void SetUp() override { eng::SaveDir::Set(h.saveDir()); }
  // Joining comes first so that the workers have queued their completions before Drain runs them.
  // In the other order a late completion would stay in the queue and the caller's result would
  // remain unset.
  static void Settle() {
    AppServices::JoinWorkers();
    eng::MainThread::Drain();
  }
  // The callback writes to the local id by reference, which works because Settle runs it before
  // this function returns.
  std::string SignIn() {
    std::string id;
    AppServices::SignInAnonymouslyAsync([&](const AppServices::SignInResult& r) {
      EXPECT_EQ(r.status, AppServices::SignInResult::Status::Success) << r.error;
      id = r.userId;
    });
    Settle();
    return id;
  }
  test::GameHarness h;
};

TEST_F(AppServicesTest, DependencyCheckAnswersTheSetting) {
  for (const char* setting : {eng::Settings::kDependencyAvailable, eng::Settings::kDependencyFail}) {
    ASSERT_TRUE(eng::Settings::SetString(eng::Settings::kServicesDependencyCheck, setting));
    std::optional<AppServices::DependencyStatus> status;
    AppServices::CheckAndFixDependenciesAsync([&](AppServices::DependencyStatus s) { status = s; });
    // Joining without draining splits the two halves: the work is finished, yet status must still
    // be empty until Drain.
    AppServices::JoinWorkers();
    EXPECT_FALSE(status) << "answers only through the main-thread queue";
    eng::MainThread::Drain();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status == AppServices::DependencyStatus::Available, std::string(setting) == "available") << setting;
  }
}

TEST_F(AppServicesTest, UserIdIsMadeOncePerInstall) {
  const std::string first = SignIn();
  EXPECT_EQ(first.size(), 28u);
  // The reset drops what is held in memory, so the same id can come back only from the save
  // folder, which is set again for the new run.
  eng::StaticState::ResetAll();  // next run, same save folder
  eng::SaveDir::Set(h.saveDir());
  EXPECT_EQ(SignIn(), first);

  test::GameHarness other;  // another install
  eng::SaveDir::Set(other.saveDir());
  EXPECT_NE(SignIn(), first);
}

TEST_F(AppServicesTest, SignInFailsWhenTheIdCannotBeKept) {
  // The parent folder does not exist, so the id cannot be written. Sign-in must then report an
  // error and no id, not hand out one that would differ at the next run.
  eng::SaveDir::Set(h.saveDir() / "missing" / "folder");
  AppServices::SignInResult result;
  AppServices::SignInAnonymouslyAsync([&](const AppServices::SignInResult& r) { result = r; });
  Settle();
  EXPECT_EQ(result.status, AppServices::SignInResult::Status::Failed);
  EXPECT_TRUE(result.userId.empty());
  EXPECT_FALSE(result.error.empty());
}

TEST_F(AppServicesTest, PushTokenIsStableAndSeparateFromTheUserId) {
  std::vector<std::string> tokens;
  AppServices::SubscribeMessaging([&](const std::string& t) { tokens.push_back(t); }, nullptr);
  Settle();
  const std::string id = SignIn();
  AppServices::SubscribeMessaging([&](const std::string& t) { tokens.push_back(t); }, nullptr);
  Settle();
  // Two subscriptions give two deliveries in total, so the first callback is not called again by
  // the second subscription. The 64-character token also cannot be the 28-character user id.
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0], tokens[1]);
  EXPECT_EQ(tokens[0].size(), 64u);
  EXPECT_EQ(SignIn(), id);  // writing the token kept the id
}

}  // namespace
}  // namespace tt
