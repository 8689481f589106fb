// The IP lookup: a good answer is kept and stored, every kind of failure falls back to the
// last stored address, and the access key only ever travels over https.
#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "engine/storage/Prefs.h"
#include "platform/WebRequest.h"
#include "services/IPDetector.h"
#include "support/GameHarness.h"

namespace tt {
namespace {

class IPDetectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(eng::Prefs::Open(h.saveDir()));
    eng::Settings::SetString(eng::Settings::kIpLookupUrl, "https://ip.example/");
    eng::Settings::SetString(eng::Settings::kIpLookupKey, "abcDEF123456789");
    WebRequest::SetResponder([this](std::string_view url) {
      asked.emplace_back(url);
      return answer;
    });
  }
  // Runs one lookup on a fresh host and returns the address it settled on.
  std::string Lookup() {
    auto& host = h.scene().CreateGameObject("Tracking").AddComponent<eng::Component>();
    auto detector = std::make_shared<IPDetector>();
    IPDetector::SetInstance(detector);
    detector->RequestIP(host);
    h.StepFrames(2);
    EXPECT_TRUE(detector->finished());
    return detector->GetIPAddress();
  }
  test::GameHarness h;
  WebRequest::Result answer{true, R"({"status":"success","query":"203.0.113.7"})", ""};
  std::vector<std::string> asked;
};

TEST_F(IPDetectorTest, GoodAnswerIsUsedAndStored) {
  EXPECT_EQ(Lookup(), "203.0.113.7");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "https://ip.example/json?key=abcDEF123456789");
  EXPECT_EQ(IPDetector::GetIPAddressFromPlayerData(), "203.0.113.7");
  answer.body = R"({"query":"2001:db8::1"})";
  EXPECT_EQ(Lookup(), "2001:db8::1");
  EXPECT_EQ(IPDetector::GetIPAddressFromPlayerData(), "2001:db8::1");
}

TEST_F(IPDetectorTest, FailuresFallBackToTheStoredAddress) {
  IPDetector::SetIPAddressToPlayerData("198.51.100.4");
  const WebRequest::Result failures[] = {
      {false, "", "cannot fetch: timed out"},
      {true, R"({"status":"fail","message":"invalid key","query":""})", ""},  // the service's error object
      {true, R"({"query":"not an address"})", ""},
      {true, R"({"query":12})", ""},
      {true, "<html>", ""},
  };
  for (const auto& f : failures) {
    answer = f;
    EXPECT_EQ(Lookup(), "198.51.100.4") << f.body;
  }
  EXPECT_EQ(IPDetector::GetIPAddressFromPlayerData(), "198.51.100.4");
  // With nothing stored the address stays empty.
  eng::Prefs::DeleteKey(IPDetector::kPrefCurrentIp);
  EXPECT_EQ(Lookup(), "");
}

TEST_F(IPDetectorTest, KeyGoesOnlyOverHttpsAndOnlyAsLettersAndDigits) {
  IPDetector::SetIPAddressToPlayerData("198.51.100.4");
  eng::Settings::SetString(eng::Settings::kIpLookupUrl, "http://ip.example");
  EXPECT_EQ(Lookup(), "198.51.100.4");
  EXPECT_TRUE(asked.empty());  // refused before it left
  eng::Settings::SetString(eng::Settings::kIpLookupUrl, "https://ip.example");
  eng::Settings::SetString(eng::Settings::kIpLookupKey, "abc&fields=all");
  Lookup();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "https://ip.example/json");
  // Off: no request, the stored address stands.
  eng::Settings::SetString(eng::Settings::kIpLookupUrl, "");
  EXPECT_EQ(Lookup(), "203.0.113.7");
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(IPDetectorTest, LookupRunsOncePerRun) {
  auto& host = h.scene().CreateGameObject("Tracking").AddComponent<eng::Component>();
  IPDetector::Instance().RequestIP(host);
  IPDetector::Instance().RequestIP(host);
  h.StepFrames(2);
  EXPECT_EQ(asked.size(), 1u);
}

}  // namespace
}  // namespace tt
