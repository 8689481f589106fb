// Remote tuning values: every validation, the failed-fetch path, the cache from an earlier
// run, and the component's wait for the app-services gate.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/MainThread.h"
#include "engine/core/SaveDir.h"
#include "engine/core/StaticState.h"
#include "engine/core/Settings.h"
#include "levels/LevelFailSupporter.h"
#include "levels/RemoteConfigMgr.h"
#include "platform/AppServices.h"
#include "platform/RemoteConfigService.h"
#include "services/AppServicesInstance.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace tt {
namespace {

using eng::LogLevel;

class RemoteConfigMgrTest : public ::testing::Test {
 protected:
  void SetUp() override { NewRun(); }
  // A new run of the game on the same save folder.
  void NewRun() {
    // The folder is set after the reset so that the reset cannot undo it. Files already in it
    // stay, cached values included.
    eng::StaticState::ResetAll();
    eng::SaveDir::Set(h.saveDir());
  }
  std::string WriteValues(const std::string& text, const std::string& name = "values.json") {
    const auto file = h.saveDir() / name;
    std::ofstream(file) << text;
    return file.string();
  }
  // Registers defaults, fetches from `source` and runs the completion.
  void Fetch(const std::string& source) {
    eng::Settings::SetString(eng::Settings::kRemoteValuesSource, source);
    RemoteConfigMgr::FetchAndRead();
    // The worker is joined before the drain because the completion it queues runs on the main
    // thread; draining first could find nothing queued and leave isFinish false.
    RemoteConfigService::JoinWorker();
    eng::MainThread::Drain();
    // This must hold after a failed fetch too. An ASSERT in a helper returns only from the helper,
    // so the calling test carries on.
    ASSERT_TRUE(RemoteConfigMgr::isFinish);
  }

  test::GameHarness h;
};

TEST_F(RemoteConfigMgrTest, OptionLevelFailValidation) {
  struct {
    const char* value;
    bool accepted;
    int min, bonus, skip;
  } cases[] = {
      {"3|20|1", true, 3, 20, 1},          {"0|5|1", false, 1, 0, 0},     {"007|1|2", true, 7, 1, 2},
      // A part that matches but does not fit 32 bits reads as 0; eleven digits do not match.
      {"1|9999999999|0", true, 1, 0, 0},   {"2|4294967296|3", true, 2, 0, 3}, {"1|99999999999|0", false, 1, 0, 0},
      // Bounded to what a designer could mean: failures 1-1000, bonus 0-3600 s, skip 0-3.
      {"1000|3600|3", true, 1000, 3600, 3}, {"1001|0|0", false, 1, 0, 0}, {"1|3601|0", false, 1, 0, 0},
      {"1|0|4", false, 1, 0, 0},           {"1|5|1", true, 1, 5, 1},      {"2|0|0", true, 2, 0, 0},
      {"1|2", false, 1, 0, 0},             {"1|2|3|4", false, 1, 0, 0},   {"1|2|3\n", false, 1, 0, 0},
      {"99999999999|1|1", false, 1, 0, 0}, {"", false, 1, 0, 0},
  };
  for (const auto& c : cases) {
    NewRun();
    test::LogCapture log;
    Fetch(WriteValues(nlohmann::json{{"OptionLevelFail", c.value}}.dump()));
    EXPECT_EQ(RemoteConfigMgr::optionLevelFail, c.accepted ? c.value : "1|0|0") << c.value;
    EXPECT_EQ(RemoteConfigMgr::minLevelFailCount, c.min) << c.value;
    EXPECT_EQ(RemoteConfigMgr::bonusTime, c.bonus) << c.value;
    EXPECT_EQ(RemoteConfigMgr::enableSkip, c.skip) << c.value;
    EXPECT_EQ(log.Count(LogLevel::Error, "is incorrect format"), c.accepted ? 0u : 1u) << c.value;
  }
}

// The patterns judge shape, not size: 1|1234567890|0 matches here, though the range check refuses
// a bonus that large. The last two fields take ten digits but not eleven, and the first needs a
// digit other than 0.
TEST(RemoteConfigPatterns, MatchTheStructuredValuesWhole) {
  const std::pair<const char*, bool> levelFail[] = {
      {"3|20|1", true}, {"0|5|1", false}, {"00|5|1", false}, {"1|1234567890|0", true}, {"1|12345678901|0", false},
      {"1|0|12345678901", false}, {"a|1|1", false}, {"1|1|", false}, {"1||1", false}, {"1|1|1|1", false}};
  for (const auto& [v, ok] : levelFail) EXPECT_EQ(RemoteConfigMgr::MatchesOptionLevelFail(v), ok) << v;
  const std::pair<const char*, bool> repeat[] = {{"0,1", true}, {"12,345", true}, {"1,", false}, {",1", false}, {"1,2,3", false}};
  for (const auto& [v, ok] : repeat) EXPECT_EQ(RemoteConfigMgr::MatchesRepeatObject(v), ok) << v;
  // A bar at either end is refused here, though LevelFailSupporter::Init itself skips an empty
  // row.
  const std::pair<const char*, bool> restart[] = {{"5,1", true}, {"20,4|15,2", true}, {"20,4|", false}, {"|1,2", false}};
  for (const auto& [v, ok] : restart) EXPECT_EQ(RemoteConfigMgr::MatchesSupportRestartTimeUp(v), ok) << v;
}

TEST_F(RemoteConfigMgrTest, RepeatObjectAndRestartTableValidation) {
  struct {
    const char* repeat;
    bool repeatOn;
    int loop;
    const char* restart;
    const char* restartKept;
  } cases[] = {
      {"1,3", true, 3, "5,1", "5,1"},
      {"2,3", false, 3, "20,4|", "20,4|15,2|10,1"},
      {"1,3,", false, 1, "1,2|3,4|5,6", "1,2|3,4|5,6"},
      {"1,99999999999", true, 0, "|1,2", "20,4|15,2|10,1"},  // past 32 bits: 0 repeats
      {"1,100", true, 100, "1000,1000", "1000,1000"},
      {"1,0", true, 0, "0,0|5,1", "0,0|5,1"},
      {"1,2147483647", true, 2147483647, "1001,1", "20,4|15,2|10,1"},
      {"1,101", true, 101, "5,1|1,1001", "20,4|15,2|10,1"},
      {"a,1", false, 1, "1;2", "20,4|15,2|10,1"},
  };
  for (const auto& c : cases) {
    NewRun();
    Fetch(WriteValues(nlohmann::json{{"RepeatObject", c.repeat}, {"SupportRestartTimeUp", c.restart}}.dump()));
    EXPECT_EQ(RemoteConfigMgr::enableRepeatObject, c.repeatOn) << c.repeat;
    EXPECT_EQ(RemoteConfigMgr::loopObjectInLevel, c.loop) << c.repeat;
    EXPECT_EQ(RemoteConfigMgr::SupportRestartTimeUp, c.restartKept) << c.restart;
  }
  // The accepted restart table reaches level-fail support.
  NewRun();
  Fetch(WriteValues(R"({"SupportRestartTimeUp":"5,1"})"));
  EXPECT_EQ(LevelFailSupporter::GetObjectWillSubtract(11), 1);
  EXPECT_EQ(LevelFailSupporter::GetObjectWillSubtract(45), 1);
}

TEST_F(RemoteConfigMgrTest, PlainValuesAreReadAndVideoContinueIsBounded) {
  Fetch(WriteValues(R"({"CoinToContinue":250,"ContinueWithTwoOption":false,"EnableCollection":"true",
      "TimeBetween2IntersGameplay":90,"TimeBetween2IntersGeneral":"45","OptionLimitVideoContinue":2,
      "CustomLevel":{"level":{"count":[9],"time":[90]}}})"));
  EXPECT_EQ(RemoteConfigMgr::coinToContinue, 250);
  EXPECT_FALSE(RemoteConfigMgr::continueWithTwoOption);
  EXPECT_TRUE(RemoteConfigMgr::enableCollection);
  EXPECT_EQ(RemoteConfigMgr::adBreakTime, 90.f);
  EXPECT_EQ(RemoteConfigMgr::adInterTime, 45.f);
  EXPECT_EQ(RemoteConfigMgr::optionLimitVideoContinue, 2);
  EXPECT_EQ(RemoteConfigMgr::customLevel, R"({"level":{"count":[9],"time":[90]}})");

  for (const char* v : {"5", "-1", "\"x\""}) {
    NewRun();
    Fetch(WriteValues(std::string(R"({"OptionLimitVideoContinue":)") + v + "}"));
    EXPECT_EQ(RemoteConfigMgr::optionLimitVideoContinue, 0) << v;
  }
  // The ends of the ranges are values a designer may mean.
  NewRun();
  Fetch(WriteValues(R"({"CoinToContinue":0,"TimeBetween2IntersGameplay":86400,"TimeBetween2IntersGeneral":0})"));
  EXPECT_EQ(RemoteConfigMgr::coinToContinue, 0);
  EXPECT_EQ(RemoteConfigMgr::adBreakTime, 86400.f);
  EXPECT_EQ(RemoteConfigMgr::adInterTime, 0.f);
  // Numbers outside what a designer could mean keep the previous value, with an error line.
  // So do values that are no number: text, past 64 bits, not finite (read as 0 they would be
  // a free continue and no gap between ads).
  for (const char* v : {R"("CoinToContinue":4294967396)", R"("CoinToContinue":1000001)", R"("CoinToContinue":-5)",
                        R"("TimeBetween2IntersGameplay":86401)", R"("TimeBetween2IntersGeneral":-1)",
                        R"("CoinToContinue":99999999999999999999999)", R"("CoinToContinue":"abc")",
                        R"("CoinToContinue":"")", R"("TimeBetween2IntersGameplay":1e308)",
                        R"("TimeBetween2IntersGeneral":"Infinity")", R"("TimeBetween2IntersGameplay":"NaN")"}) {
    NewRun();
    test::LogCapture log;
    Fetch(WriteValues(std::string("{") + v + "}"));
    EXPECT_EQ(RemoteConfigMgr::coinToContinue, 100) << v;
    EXPECT_EQ(RemoteConfigMgr::adBreakTime, 100.f) << v;
    EXPECT_EQ(RemoteConfigMgr::adInterTime, 30.f) << v;
    EXPECT_EQ(log.Count(LogLevel::Error, "is outside 0 to"), 1u) << v;
  }
}

TEST_F(RemoteConfigMgrTest, BooleansThatAreNoBooleanKeepThePreviousValue) {
  for (const char* v : {R"("no")", R"("0")", "false", R"("off")"}) {
    NewRun();
    Fetch(WriteValues(std::string(R"({"ContinueWithTwoOption":)") + v + "}"));
    EXPECT_FALSE(RemoteConfigMgr::continueWithTwoOption) << v;
  }
  NewRun();
  test::LogCapture log;
  Fetch(WriteValues(R"({"ContinueWithTwoOption":"maybe","EnableCollection":"yes please"})"));
  EXPECT_TRUE(RemoteConfigMgr::continueWithTwoOption);
  EXPECT_FALSE(RemoteConfigMgr::enableCollection);
  EXPECT_EQ(log.Count(LogLevel::Error, "is not true or false"), 2u);
}

TEST_F(RemoteConfigMgrTest, FailedFetchRunsOnDefaults) {
  const std::string missing = (h.saveDir() / "nope.json").string();
  // Nested deep enough to overflow a recursive copy or print: refused before either.
  const std::string deep = R"({"CustomLevel":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  for (const std::string& source : {std::string(), missing, WriteValues("{not json", "a.json"),
                                    WriteValues(R"({"a":null})", "b.json"), std::string("ftp://example.invalid/values.json"),
                                    WriteValues(deep, "c.json")}) {
    NewRun();
    test::LogCapture log;
    RemoteConfigMgr::coinToContinue = 1;  // proves the read happened
    Fetch(source);
    // No source set is no fault: said as information, where a start without --verbose is quiet.
    EXPECT_EQ(log.Count(LogLevel::Warning, RemoteConfigMgr::kLoadFailed), source.empty() ? 0u : 1u) << source;
    EXPECT_EQ(log.Count(LogLevel::Info, RemoteConfigMgr::kLoadFailed), source.empty() ? 1u : 0u) << source;
    EXPECT_EQ(RemoteConfigMgr::coinToContinue, 100) << source;
    EXPECT_EQ(RemoteConfigMgr::optionLevelFail, "1|0|0");
    EXPECT_EQ(RemoteConfigMgr::minLevelFailCount, 1);
    EXPECT_EQ(RemoteConfigMgr::customLevel, "");
    EXPECT_EQ(RemoteConfigMgr::SupportRestartTimeUp, "20,4|15,2|10,1");
  }
}

TEST_F(RemoteConfigMgrTest, NextRunReadsCachedValuesWhenTheFetchFails) {
  const std::string file = WriteValues(R"({"CoinToContinue":250,"OptionLevelFail":"3|20|1"})");
  {
    test::LogCapture log;
    Fetch(file);
    EXPECT_EQ(log.Count(LogLevel::Info, RemoteConfigMgr::kLoadCompleted), 1u);
  }
  // With the source gone, the values can come only from what the first run cached in the save
  // folder. OptionLevelFail is split again from the cached text, giving the bonus of 20.
  std::filesystem::remove(file);
  NewRun();
  Fetch(file);
  EXPECT_EQ(RemoteConfigMgr::coinToContinue, 250);
  EXPECT_EQ(RemoteConfigMgr::bonusTime, 20);
}

TEST_F(RemoteConfigMgrTest, FifosAsSourceOrCacheFailAtOnce) {
  // Either would block a worker in open() for ever, and the process with it at exit.
  const auto fifo = h.saveDir() / "fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(RemoteConfigService::CacheFile().c_str(), 0600), 0);
  test::LogCapture log;
  // If either open blocked, JoinWorker inside Fetch would hang the test instead of failing it.
  Fetch(fifo.string());
  EXPECT_EQ(log.Count(LogLevel::Warning, RemoteConfigMgr::kLoadFailed), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "cached remote values ignored: not a regular file"), 1u);
  EXPECT_EQ(RemoteConfigMgr::coinToContinue, 100);
}

TEST_F(RemoteConfigMgrTest, ComponentWaitsForTheServicesGate) {
  eng::Settings::SetString(eng::Settings::kRemoteValuesSource, WriteValues(R"({"CoinToContinue":7})"));
  h.scene().CreateGameObject("RemoteConfig").AddComponent<RemoteConfigMgr>();
  h.StepFrames(5);
  EXPECT_FALSE(RemoteConfigMgr::isFinish);
  EXPECT_FALSE(RemoteConfigService::fetchInFlight());

  // The gate opens when the services' check answers (its worker joined, its answer run on a
  // frame); on the next frame the component starts the fetch, whose answer a later frame runs.
  AppServicesInstance::ChecAndTryInit(nullptr);
  AppServices::JoinWorkers();
  h.StepFrames(2);
  ASSERT_TRUE(AppServicesInstance::HasInstance());
  EXPECT_TRUE(RemoteConfigService::fetchInFlight() || RemoteConfigMgr::isFinish);
  RemoteConfigService::JoinWorker();
  h.StepFrames(1);
  EXPECT_TRUE(RemoteConfigMgr::isFinish);
  EXPECT_EQ(RemoteConfigMgr::coinToContinue, 7);
}

}  // namespace
}  // namespace tt
