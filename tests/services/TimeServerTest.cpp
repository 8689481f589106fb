// The network clock: the three answer formats, trying the next server after a failure with
// the waits between, and the clock following the server once one answers.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Settings.h"
#include "platform/NetworkReachability.h"
#include "platform/WebRequest.h"
#include "services/TimeServer.h"
#include "support/GameHarness.h"

namespace tt {
namespace {

constexpr double kAnswerSeconds = 1'800'000'000;  // 2027-01-15 08:00:00 UTC

TEST(TimeServerFormats, ParseEachFormat) {
  const TimerServerFormat second{"", "unixtime", TimeTypeFormat::Second};
  // Tick counts 100 ns units from 1970, without the 1601 offset: 18,000,000,000,000,000 /
  // 10,000,000 = 1,800,000,000 s.
  const TimerServerFormat tick{"", "t", TimeTypeFormat::Tick};
  // FileTime uses the same unit but counts from 1601: 134,444,736,000,000,000 / 10,000,000 =
  // 13,444,473,600 s, less 11,644,473,600 s gives 1,800,000,000.
  const TimerServerFormat fileTime{"", "currentFileTime", TimeTypeFormat::FileTime};
  EXPECT_EQ(TimeServer::ParseServerSeconds(R"({"unixtime":1800000000})", second), kAnswerSeconds);
  EXPECT_EQ(TimeServer::ParseServerSeconds(R"({"unixtime":"1800000000"})", second), kAnswerSeconds);
  EXPECT_EQ(TimeServer::ParseServerSeconds(R"({"t":18000000000000000})", tick), kAnswerSeconds);
  // 1601 to 1970 is 11,644,473,600 s.
  EXPECT_EQ(TimeServer::ParseServerSeconds(R"({"currentFileTime":134444736000000000})", fileTime), kAnswerSeconds);
  // Empty text, the wrong JSON shape, a missing field, a null and a word all have to give no
  // value, rather than a zero that would pass for 1970.
  for (const char* bad : {"", "[]", "12", R"({"other":1})", R"({"unixtime":null})", R"({"unixtime":"soon"})"})
    EXPECT_FALSE(TimeServer::ParseServerSeconds(bad, second)) << bad;
}

class TimeServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NetworkReachability::SetOverride(Reachability::ViaLocalAreaNetwork);
    eng::Settings::SetString(eng::Settings::kServerTimeUrl, "https://a.example");
    eng::Settings::SetString(eng::Settings::kServerTimeClockUrl, "https://b.example/");
    eng::Settings::SetString(eng::Settings::kServerTimeZoneUrl, "https://c.example");
    eng::Settings::SetString(eng::Settings::kServerTimeZoneKey, "ABCDEF123456");
    // Records each URL with its unscaled time, then succeeds just for addresses that start with
    // good. Both good and body are read at the time of the request, so a test can change them
    // after SetUp; "none" matches no address and makes every server fail.
    WebRequest::SetResponder([this](std::string_view url) {
      asked.push_back({std::string(url), eng::Time::Main().unscaledTime()});
      return std::string(url).starts_with(good) ? WebRequest::Result{true, body, ""} : WebRequest::Result{false, "", "down"};
    });
  }
  TimeServer& Make() { return h.scene().CreateGameObject("TimeServer").AddComponent<TimeServer>(); }
  struct Ask {
    std::string url;
    float at;
  };
  test::GameHarness h;
  std::string good = "https://c.example", body = R"({"status":"OK","timestamp":1800000000})";
  std::vector<Ask> asked;
};

TEST_F(TimeServerTest, FailsOverInOrderAndFollowsTheServer) {
  TimeServer& ts = Make();
  // Two failures with 5 s waits put the third request near 10 s, so 12 s covers it.
  h.Step(12.f);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].url, "https://a.example/api/ip");
  EXPECT_EQ(asked[1].url, "https://b.example/api/json/utc/now");
  EXPECT_EQ(asked[2].url,
            "https://c.example/v2.1/get-time-zone?key=ABCDEF123456&format=json&by=zone&zone=Atlantic%2FAzores");
  EXPECT_NEAR(asked[1].at - asked[0].at, 5.f, 0.05f);
  EXPECT_NEAR(asked[2].at - asked[1].at, 5.f, 0.05f);
  ASSERT_TRUE(ts.IsServerTime());
  EXPECT_EQ(ts.mCurrentServerIndex, 2);
  const double answeredAt = asked[2].at;
  h.Step(60.f);
  // The expected time is the server's answer plus the unscaled time since that answer, so it must
  // advance without another request.
  EXPECT_NEAR(ts.CurrentDateTime().ToUnixSeconds(), kAnswerSeconds + (eng::Time::Main().unscaledTimeAsDouble() - answeredAt), 0.05);
  EXPECT_NEAR(TotalSeconds(ts.currentTime() - ts.CurrentDateTime()), 0.0, 0.05);  // refreshed each frame
  EXPECT_EQ(asked.size(), 3u);
  // About 62 s have passed since the answer; 241 more make about 303, just over the 300 s refresh.
  // The repeated URL shows that the refresh stays with the server that answered and does not
  // restart the list.
  h.Step(241.f);  // refreshed after 300 s, same server
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[3].url, asked[2].url);
}

TEST_F(TimeServerTest, WrapsRoundAfterThirtySecondsAndWaitsForTheNetwork) {
  good = "none";
  NetworkReachability::SetOverride(Reachability::NotReachable);
  TimeServer& ts = Make();
  h.Step(29.f);
  EXPECT_TRUE(asked.empty());
  NetworkReachability::SetOverride(Reachability::ViaCarrierDataNetwork);
  h.Step(2.f);  // the 30 s re-check
  ASSERT_EQ(asked.size(), 1u);
  // The first request went out near 30 s, so the other two follow near 35 and 40, inside the 41.5
  // s reached here.
  h.Step(10.5f);
  ASSERT_EQ(asked.size(), 3u);
  // This reaches 69.5 s, just short of the wrapped request due near 70; the next 1.5 s step passes
  // it.
  h.Step(28.f);  // the list wrapped: 30 s before the first server again
  EXPECT_EQ(asked.size(), 3u);
  h.Step(1.5f);
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[3].url, asked[0].url);
  EXPECT_FALSE(ts.IsServerTime());
  EXPECT_FALSE(ts.mIsTimeUpdated);
}

TEST_F(TimeServerTest, OffWhenNoServerIsSetAndZoneServerNeedsAKey) {
  eng::Settings::SetString(eng::Settings::kServerTimeUrl, "");
  eng::Settings::SetString(eng::Settings::kServerTimeClockUrl, "");
  // A key with characters such as & and = counts as no key. The zone server's URL is still set,
  // but without a usable key it drops out, and the other two are blank, so no server remains.
  eng::Settings::SetString(eng::Settings::kServerTimeZoneKey, "ABC&by=x");
  TimeServer& ts = Make();
  h.Step(60.f);
  EXPECT_FALSE(ts.anyServer());
  EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace tt
