// Remote-values stand-in: the values reader, conversions, sources (file, refused schemes,
// HTTP through a one-shot local server) and the fallback order of lookups.
#include <gtest/gtest.h>


#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/SaveDir.h"
#include "engine/core/StaticState.h"
#include "engine/core/Settings.h"
#include "engine/core/Workers.h"
#include "platform/AppServices.h"
#include "platform/RemoteConfigFetcher.h"
#include "platform/RemoteConfigService.h"
#include "platform/WebRequest.h"
#include "support/GameHarness.h"
#include "support/LoopbackServer.h"

namespace tt {
namespace {

// A string value loses its quotes, while numbers, booleans, objects and arrays keep their compact
// JSON text.
TEST(RemoteConfigService, ReaderKeepsValuesAsText) {
  auto v = RemoteConfigService::ParseValues(R"({"s":"a|b","n":12,"f":1.5,"b":true,"o":{"x":[1]},"a":[1,2]})");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->at("s"), "a|b");
  EXPECT_EQ(v->at("n"), "12");
  EXPECT_EQ(v->at("f"), "1.5");
  EXPECT_EQ(v->at("b"), "true");
  EXPECT_EQ(v->at("o"), R"({"x":[1]})");
  EXPECT_EQ(v->at("a"), "[1,2]");
  // One bad member refuses the whole document: a null value or invalid UTF-8 counts as much as a
  // root that is not an object. Each refusal also gives a reason.
  for (const char* bad : {"", "nope", "[1]", "42", R"({"k":null})", "{\"k\":\"\xff\"}"}) {
    std::string why;
    EXPECT_FALSE(RemoteConfigService::ParseValues(bad, &why)) << bad;
    EXPECT_FALSE(why.empty());
  }
}

TEST(RemoteConfigValue, Conversions) {
  // Text that does not convert gives false or 0 instead of an error. Long values are cut toward
  // zero, so "-2.9" gives -2, and "1e30" gives 0 because it does not fit. The largest int64 has to
  // be read as an integer: as a double it rounds up to 9223372036854775808, which is out of range.
  struct {
    const char* text;
    bool b;
    int64_t l;
    double d;
  } cases[] = {
      {"true", true, 0, 0},   {"TRUE", true, 0, 0},  {"1", true, 1, 1},        {"0", false, 0, 0},
      {"42", false, 42, 42},  {" 7 ", false, 7, 7},  {"2.9", false, 2, 2.9},   {"-2.9", false, -2, -2.9},
      {"1e30", false, 0, 1e30}, {"abc", false, 0, 0}, {"", false, 0, 0},      {"9223372036854775807", false, INT64_MAX, 9.223372036854775807e18},
  };
  for (const auto& c : cases) {
    RemoteConfigValue v(c.text, RemoteConfigValue::Source::Remote);
    EXPECT_EQ(v.BooleanValue(), c.b) << c.text;
    EXPECT_EQ(v.LongValue(), c.l) << c.text;
    EXPECT_DOUBLE_EQ(v.DoubleValue(), c.d) << c.text;
  }
}

TEST(RemoteConfigFetcher, OnlyHttpSchemesAndFilesAreSources) {
  using K = RemoteConfigFetcher::Kind;
  EXPECT_EQ(RemoteConfigFetcher::KindOf("https://x.example/v.json"), K::Http);
  EXPECT_EQ(RemoteConfigFetcher::KindOf("HTTP://x.example/v.json"), K::Http);
  EXPECT_EQ(RemoteConfigFetcher::KindOf("config/values.json"), K::File);
  // A local file is accepted as a plain path but not as a file: URL. Load refuses these sources as
  // well, so a caller that skips KindOf gets no values from them.
  for (const char* refused : {"file:///etc/passwd", "ftp://x/v.json", "gopher://x", "dict://x"}) {
    EXPECT_EQ(RemoteConfigFetcher::KindOf(refused), K::Refused) << refused;
    EXPECT_FALSE(RemoteConfigFetcher::Load(refused, 1).ok);
  }
}

class RemoteConfigServiceFetch : public ::testing::Test {
 protected:
  void SetUp() override { eng::SaveDir::Set(h.saveDir()); }
  // Runs one fetch from the given source to its end. The worker is joined before Drain, since its
  // completion must be in the queue by then; the local out and done are captured by reference and
  // stay alive until it has run.
  RemoteConfigService::FetchResult Fetch(const std::string& source) {
    eng::Settings::SetString(eng::Settings::kRemoteValuesSource, source);
    RemoteConfigService::FetchResult out;
    bool done = false;
    RemoteConfigService::FetchAsync([&](const RemoteConfigService::FetchResult& r) {
      out = r;
      done = true;
    });
    EXPECT_FALSE(done) << "completion must not run synchronously";
    RemoteConfigService::JoinWorker();
    eng::MainThread::Drain();
    EXPECT_TRUE(done);
    return out;
  }
  test::GameHarness h;
};

TEST_F(RemoteConfigServiceFetch, HttpSourceIsFetchedAndActivated) {
  LoopbackServer server(LoopbackServer::Reply("200 OK", R"({"CoinToContinue":55})"));
  RemoteConfigService::SetDefaults({{"CoinToContinue", 100}, {"EnableCollection", true}});
  ASSERT_TRUE(Fetch(server.Url()).ok());
  EXPECT_EQ(RemoteConfigService::GetValue("CoinToContinue").LongValue(), 100);  // not active yet
  EXPECT_TRUE(RemoteConfigService::Activate());
  EXPECT_FALSE(RemoteConfigService::Activate());
  auto coins = RemoteConfigService::GetValue("CoinToContinue");
  EXPECT_EQ(coins.LongValue(), 55);
  EXPECT_EQ(coins.source, RemoteConfigValue::Source::Remote);
  EXPECT_EQ(RemoteConfigService::GetValue("EnableCollection").source, RemoteConfigValue::Source::Default);
  EXPECT_EQ(RemoteConfigService::GetValue("Unknown").source, RemoteConfigValue::Source::Static);
  EXPECT_TRUE(std::filesystem::exists(RemoteConfigService::CacheFile()));
}

TEST_F(RemoteConfigServiceFetch, HttpErrorsAndUnreachableHostsFail) {
  {
    LoopbackServer server(LoopbackServer::Reply("404 Not Found", "{}"));
    EXPECT_FALSE(Fetch(server.Url()).ok());
  }
  {
    LoopbackServer server(LoopbackServer::Reply("200 OK", "<html>"));
    EXPECT_FALSE(Fetch(server.Url()).ok());
  }
  // A closed port: refused at once, not left to run into the time-out.
  const auto refused = Fetch("http://127.0.0.1:1/values.json");
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.error.find("timed out"), std::string::npos) << refused.error;
}

// Replaying: a fetch reaches for nothing and waits for the recorded answer, which applies as
// a fetched one would; the observer a recording sets hears every answer as it applies.
TEST_F(RemoteConfigServiceFetch, AHeldFetchTakesTheDeliveredAnswerAndReachesForNothing) {
  std::vector<std::string> heard;
  RemoteConfigService::SetAnswerObserver([&](const RemoteConfigService::Answer& a) {
    heard.push_back((a.result.ok() ? "ok " : "failed ") + (a.result.ok() ? a.text : a.result.error));
  });
  RemoteConfigService::HoldFetches(true);
  EXPECT_FALSE(RemoteConfigService::Deliver({})) << "no fetch is held yet";
  // A closed port: a fetch that reached for it would fail.
  eng::Settings::SetString(eng::Settings::kRemoteValuesSource, "http://127.0.0.1:1/values.json");
  std::vector<RemoteConfigService::FetchResult> done;
  for (int i = 0; i < 2; ++i)
    RemoteConfigService::FetchAsync([&](const RemoteConfigService::FetchResult& r) { done.push_back(r); });
  RemoteConfigService::JoinWorker();
  eng::MainThread::Drain();
  EXPECT_TRUE(done.empty());
  EXPECT_TRUE(RemoteConfigService::fetchInFlight());

  RemoteConfigService::Answer ok;
  ok.result.status = RemoteConfigService::FetchResult::Status::Success;
  ok.text = R"({"CoinToContinue":7})";
  RemoteConfigService::Answer failed;
  failed.result.error = "timed out";
  EXPECT_TRUE(RemoteConfigService::Deliver(ok));
  EXPECT_TRUE(RemoteConfigService::Deliver(failed));
  EXPECT_FALSE(RemoteConfigService::Deliver(ok)) << "both held fetches have their answers";
  EXPECT_TRUE(done.empty()) << "an answer applies at the next drain, as a fetched one does";
  eng::MainThread::Drain();
  ASSERT_EQ(done.size(), 2u);
  EXPECT_TRUE(done[0].ok());
  EXPECT_FALSE(done[1].ok());
  EXPECT_EQ(done[1].error, "timed out");
  EXPECT_TRUE(RemoteConfigService::Activate());
  EXPECT_EQ(RemoteConfigService::GetValue("CoinToContinue").LongValue(), 7);
  EXPECT_EQ(heard, (std::vector<std::string>{"ok {\"CoinToContinue\":7}", "failed timed out"}));
}

TEST_F(RemoteConfigServiceFetch, ResetDropsARunningFetch) {
  LoopbackServer server(LoopbackServer::Reply("200 OK", R"({"a":1})"), std::chrono::milliseconds(200));
  eng::Settings::SetString(eng::Settings::kRemoteValuesSource, server.Url());
  bool called = false;
  RemoteConfigService::FetchAsync([&](const RemoteConfigService::FetchResult&) { called = true; });
  eng::StaticState::ResetAll();  // waits for the worker; its completion is stale
  eng::MainThread::Drain();
  EXPECT_FALSE(called);
  EXPECT_FALSE(RemoteConfigService::fetchInFlight());
}

// A transfer asked for before a cancel, whose worker only gets to it after, is cancelled
// too: it does not start (here it would wait out its time-out on a server that never answers).
TEST(RemoteConfigFetcher, ATransferAskedForBeforeACancelDoesNotStartAfterIt) {
  LoopbackServer server;  // never answers
  const uint64_t asked = RemoteConfigFetcher::Generation();
  RemoteConfigFetcher::CancelTransfers();
  const auto late = RemoteConfigFetcher::Load(server.Url(), 5.0, asked);
  EXPECT_FALSE(late.ok);
  EXPECT_NE(late.error.find("cancelled"), std::string::npos) << late.error;
}

// Shutting down stops every worker the services started, at once: a fetch and a web request
// waiting on a server that never answers are cut short, and the service workers are joined
// (their completions are queued, nothing runs after). Also when the shutdown comes at once,
// as the workers may be starting.
TEST_F(RemoteConfigServiceFetch, ShutdownCutsTransfersShortAndJoinsEveryWorker) {
  LoopbackServer server;  // never answers
  RemoteConfigService::SetConfigSettings(RemoteConfigService::kDefaultFetchTimeoutSeconds);
  eng::Settings::SetString(eng::Settings::kRemoteValuesSource, server.Url());
  for (const auto wait : {std::chrono::milliseconds(50), std::chrono::milliseconds(0)}) {
    SCOPED_TRACE(wait.count());
    std::string fetchError;
    RemoteConfigService::FetchAsync([&](const RemoteConfigService::FetchResult& r) { fetchError = r.error; });
    auto request = WebRequest::Get(server.Url(), 30.0);  // a time-out ends it too, as a failure here
    int answered = 0;
    for (int i = 0; i < 10; ++i) AppServices::CheckAndFixDependenciesAsync([&](AppServices::DependencyStatus) { ++answered; });
    std::this_thread::sleep_for(wait);  // 50 ms: both transfers are waiting now
    eng::Workers::StopAll();
    ASSERT_TRUE(request->isDone());
    EXPECT_FALSE(request->result().ok);
    EXPECT_NE(request->result().error.find("cancelled"), std::string::npos) << request->result().error;
    eng::MainThread::Drain();
    EXPECT_EQ(answered, 10);
    EXPECT_NE(fetchError.find("cancelled"), std::string::npos) << fetchError;
  }
}

// A test's own harness stops what the test started when it goes.
int g_stops = 0;
const bool g_counted = eng::Workers::RegisterOwner([] { ++g_stops; });

TEST(Workers, HarnessTeardownStopsEveryOwner) {
  (void)g_counted;
  int before = 0;
  {
    test::GameHarness h;
    before = g_stops;
  }
  EXPECT_EQ(g_stops, before + 1);
}

}  // namespace
}  // namespace tt
