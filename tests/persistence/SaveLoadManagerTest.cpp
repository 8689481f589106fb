/*
 * Checks that a level snapshot survives the trip into JSON text kept by GameData and back, and
 * that a bad one is thrown away. The fixture adds the manager to a harness scene and gives it a
 * fake level: its live snapshot is the input, its list of restored snapshots the output. Tests
 * that restore call InitGameData and then RestoreGame, after either saving through the manager or
 * putting raw text into GameData. Conversion and validation are also called directly, without the
 * store.
 */
#include "persistence/SaveLoadManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace tt::test {
namespace {

// A live level as plain data: what the store writes and what it hands back on restore.
class FakeLevel : public ILevelSnapshotHost {
 public:
  bool canSave = true;
  LevelSnapshot live;
  // A list, not a flag, so a test can tell one restore from two and, after unsound snapshots, from
  // none.
  std::vector<LevelSnapshot> restored;
  bool CanSaveSnapshot() const override { return canSave; }
  LevelSnapshot CaptureSnapshot() const override { return live; }
  void RestoreSnapshot(const LevelSnapshot& s) override { restored.push_back(s); }
};

// Six objects in two full threes, in an order the tests index into: entries 0 to 2 are kind 0 on
// the board, entry 3 is kind 1 on the board, entries 4 and 5 are kind 1 in the tray. With
// collected kinds 2 and 3 that makes the four of objectCount.
LevelSnapshot TwoKinds() {
  LevelSnapshot s;
  s.remainTime = 41.5f;
  s.maxTime = 95.f;
  s.starCount = 12;
  s.objectCount = 4;
  for (int i = 0; i < 3; ++i) s.dragableObjs.push_back({{1.f * i, 0.5f, -2.f}, {0.f, 90.f, 10.f}, 0, false});
  s.dragableObjs.push_back({{0.f, 0.1f, -8.f}, {0.f, 180.f, 0.f}, 1, false});
  for (int i = 0; i < 2; ++i) s.dragableObjs.push_back({{1.f + i, 0.1f, -8.f}, {0.f, 180.f, 0.f}, 1, true});
  s.collectedObjects = {2, 3};
  return s;
}

class SaveLoadManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on preferences
    // that did not open.
    ASSERT_TRUE(eng::Prefs::Open(h.saveDir()));
    saves = &h.scene().CreateGameObject("SaveLoadManager").AddComponent<SaveLoadManager>();
    saves->SetHost(&level);
  }
  void TearDown() override { eng::Prefs::Close(); }
  GameHarness h;
  FakeLevel level;
  SaveLoadManager* saves = nullptr;
};

TEST_F(SaveLoadManagerTest, WritesTheFormatInOrderWithTrayFlagsOnlyOnTrayObjects) {
  level.live = TwoKinds();
  saves->UpdateGameData();
  const auto j = SaveLoadManager::Json::parse(GameData::GetGameData());
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  // The expected keys are not in alphabetical order, so this comparison holds only with a JSON
  // type that keeps insertion order.
  EXPECT_EQ(keys, (std::vector<std::string>{"match_3", "remainTime", "maxTime", "starCount", "objectCount",
                                            "dragableObjs", "collectedObjects"}));
  // A board object has no onBox key at all, rather than a false one; the reader has to take
  // absence as false.
  EXPECT_FALSE(j["dragableObjs"][0].contains("onBox"));
  EXPECT_TRUE(j["dragableObjs"][4]["onBox"].get<bool>());
  EXPECT_EQ(j["collectedObjects"][1]["index"], 3);
}

TEST_F(SaveLoadManagerTest, RoundTripsThroughTheProfileAndRestoresTheSameLevel) {
  level.live = TwoKinds();
  saves->CheckAndSaveGame();
  saves->InitGameData();
  ASSERT_TRUE(saves->RestoreGame());
  ASSERT_EQ(level.restored.size(), 1u);
  const LevelSnapshot& r = level.restored[0];
  EXPECT_FLOAT_EQ(r.remainTime, 41.5f);
  EXPECT_FLOAT_EQ(r.maxTime, 95.f);
  EXPECT_EQ(r.starCount, 12);
  EXPECT_EQ(r.objectCount, 4);
  ASSERT_EQ(r.dragableObjs.size(), 6u);
  EXPECT_TRUE(r.dragableObjs[5].onBox);
  EXPECT_FALSE(r.dragableObjs[3].onBox);
  EXPECT_FLOAT_EQ(r.dragableObjs[2].position.x, 2.f);
  EXPECT_FLOAT_EQ(r.dragableObjs[1].rotation.y, 90.f);
  EXPECT_EQ(r.collectedObjects, (std::vector<int>{2, 3}));
}

TEST_F(SaveLoadManagerTest, WritesNothingWhenTheLevelIsNotWorthResuming) {
  level.live = TwoKinds();
  // The snapshot itself is sound, so only the host's refusal can keep it from being written.
  level.canSave = false;
  saves->CheckAndSaveGame();
  EXPECT_FALSE(GameData::HasSaveGame());
}

TEST_F(SaveLoadManagerTest, ClearingLeavesNoSnapshot) {
  level.live = TwoKinds();
  saves->UpdateGameData();
  saves->ClearSaveGame();
  EXPECT_FALSE(GameData::HasSaveGame());
}

// The match_3 member marks the current format. The call returns true when it deleted an entry
// without it, and false, with the entry kept, for a snapshot the manager has just written.
TEST_F(SaveLoadManagerTest, OlderFormatWithoutMarkerIsDeleted) {
  GameData::SaveGame(R"({"remainTime":30,"maxTime":60})");
  EXPECT_TRUE(saves->DiscardOlderFormat());
  EXPECT_FALSE(GameData::HasSaveGame());
  level.live = TwoKinds();
  saves->UpdateGameData();
  EXPECT_FALSE(saves->DiscardOlderFormat());
  EXPECT_TRUE(GameData::HasSaveGame());
}

// Only the second object has a posx and starCount is absent, so the zeros checked here are what
// the reader fills in. Three objects fit an objectCount of 1, which allows one three.
TEST_F(SaveLoadManagerTest, MissingMembersOfACurrentSnapshotReadAsZero) {
  LevelSnapshot s;
  std::string why;
  const auto j = SaveLoadManager::Json::parse(
      R"({"match_3":true,"remainTime":20,"maxTime":60,"objectCount":1,
          "dragableObjs":[{"index":0},{"index":0,"posx":1},{"index":0}]})");
  ASSERT_TRUE(SaveLoadManager::FromJson(j, s, why)) << why;
  EXPECT_EQ(s.starCount, 0);
  EXPECT_FLOAT_EQ(s.dragableObjs[0].position.x, 0.f);
  EXPECT_FALSE(s.dragableObjs[0].onBox);
}

// Levels a player really has: the clock past its maximum by Extra Time's minute, a tray of
// six, a tray of seven with a three still merging, and a lost level owed its paid continue
// (the clock run out, the tray full). Each restores as it was saved.
TEST_F(SaveLoadManagerTest, SoundEdgesOfARealLevelRestore) {
  auto obj = [](int kind, bool tray) { return SnapshotObject{{0.f, 0.1f, tray ? -8.f : 0.f}, {}, kind, tray}; };
  // Builds three objects for each kind and puts the first ones in the tray: {2, 1} sends i = 0 and
  // 1 there and leaves i = 2 on the board. Only the first number is read, so a pair has to add up
  // to 3.
  auto make = [&](float remain, std::vector<std::pair<int, int>> kinds, bool owed = false) {
    LevelSnapshot s;  // kinds: (objects of the kind in the tray, on the board)
    s.remainTime = remain;
    s.maxTime = 60.f;
    s.objectCount = static_cast<int>(kinds.size());
    s.continueOwed = owed;
    for (int k = 0; k < static_cast<int>(kinds.size()); ++k)
      for (int i = 0; i < 3; ++i) s.dragableObjs.push_back(obj(k, i < kinds[static_cast<size_t>(k)].first));
    return s;
  };
  // With maxTime 60, 120 seconds is still accepted; 120.5 is refused further down. Three pairs
  // make a tray of six, 3 + 2 + 2 a tray of seven that holds a three, and 2 + 2 + 2 + 1 a tray of
  // seven without one, which is sound only while a continue is owed.
  const std::pair<const char*, LevelSnapshot> cases[] = {
      {"extra time", make(100.f, {{0, 3}})},
      {"extra time to the second", make(120.f, {{0, 3}})},
      {"a tray of six", make(20.f, {{2, 1}, {2, 1}, {2, 1}})},
      {"a tray of seven, a three merging", make(20.f, {{3, 0}, {2, 1}, {2, 1}})},
      {"time up, continue owed", make(0.f, {{1, 2}}, true)},
      {"tray full of pairs, continue owed", make(20.f, {{2, 1}, {2, 1}, {2, 1}, {1, 2}}, true)},
  };
  for (const auto& [label, snap] : cases) {
    SCOPED_TRACE(label);
    level.live = snap;
    saves->UpdateGameData();
    saves->InitGameData();
    ASSERT_TRUE(saves->RestoreGame());
    ASSERT_EQ(level.restored.size(), 1u);
    const LevelSnapshot& r = level.restored[0];
    EXPECT_FLOAT_EQ(r.remainTime, snap.remainTime);
    EXPECT_EQ(r.continueOwed, snap.continueOwed);
    EXPECT_EQ(r.dragableObjs.size(), snap.dragableObjs.size());
    level.restored.clear();
  }
  // Without the paid continue the last two are lost levels, never resumed.
  for (LevelSnapshot s : {cases[4].second, cases[5].second}) {
    // The loop works on copies, so clearing the flag is the one difference from the cases that
    // restored above.
    s.continueOwed = false;
    std::string why;
    EXPECT_FALSE(SaveLoadManager::Validate(s, why));
  }
}

// Every way a snapshot can be unsound: discarded with a warning, the entry cleared, the
// level controller never asked to rebuild it.
TEST_F(SaveLoadManagerTest, UnsoundSnapshotsAreDiscardedWithAWarning) {
  const char* three = R"({"index":0},{"index":0},{"index":0})";
  // Puts the match_3 marker in, so that a case's flaw is the one it names. insert(1, ...) in the
  // cases adds a member right after the opening brace.
  auto doc = [&](const std::string& head, const std::string& objs) {
    return R"({"match_3":true,)" + head + R"(,"dragableObjs":[)" + objs + "]}";
  };
  const std::string ok = R"("remainTime":20,"maxTime":60,"starCount":1,"objectCount":2)";
  // Limits by example: objectCount 1 allows 3 objects, so 6 are too many, and objectCount 3 allows
  // 9, so 12 are. The full tray holds 2 + 2 + 2 + 1 objects, with five more on the board
  // completing four threes: only the missing continueOwed makes it unsound.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"unreadable text", "{\"match_3\":true,"},
      {"kinds not in threes", doc(ok, R"({"index":0},{"index":0},{"index":1})")},
      {"kinds not in threes (tray)", doc(ok, std::string(three) + R"(,{"index":1,"onBox":true})")},
      {"no objects", doc(ok, "")},
      {"more objects than triples", doc(R"("remainTime":20,"maxTime":60,"objectCount":1)",
                                        std::string(three) + "," + three)},
      {"kind beyond the level", doc(ok, R"({"index":5},{"index":5},{"index":5})")},
      {"negative kind", doc(ok, R"({"index":-1},{"index":-1},{"index":-1})")},
      {"no time left", doc(R"("remainTime":0,"maxTime":60,"objectCount":2)", three)},
      {"more time than the level can have", doc(R"("remainTime":120.5,"maxTime":60,"objectCount":2)", three)},
      {"continue flag not a flag", doc(ok, three).insert(1, R"("continueOwed":1,)")},
      {"absurd clock", doc(R"("remainTime":20,"maxTime":1e12,"objectCount":2)", three)},
      {"no maximum time", doc(R"("remainTime":20,"maxTime":0,"objectCount":2)", three)},
      {"more objects than the level's triples", doc(R"("remainTime":20,"maxTime":60,"objectCount":3)",
                                                    std::string(three) + "," + three +
                                                        R"(,{"index":1},{"index":1},{"index":1},)"
                                                        R"({"index":2},{"index":2},{"index":2})")},
      {"object count out of range", doc(R"("remainTime":20,"maxTime":60,"objectCount":99999999)", three)},
      {"fractional object count", doc(R"("remainTime":20,"maxTime":60,"objectCount":2.5)", three)},
      {"text where a number goes", doc(R"("remainTime":"x","maxTime":60,"objectCount":2)", three)},
      {"collected row not a list", doc(ok, three).insert(1, R"("collectedObjects":5,)")},
      {"collected kind unreadable", doc(ok, three).insert(1, R"("collectedObjects":[{"index":"a"}],)")},
      {"position not a number", doc(ok, R"({"index":0,"posx":"a"},{"index":0},{"index":0})")},
      {"tray already full", doc(R"("remainTime":20,"maxTime":60,"objectCount":4)",
                                R"({"index":0,"onBox":true},{"index":0,"onBox":true},{"index":1,"onBox":true},)"
                                R"({"index":1,"onBox":true},{"index":2,"onBox":true},{"index":2,"onBox":true},)"
                                R"({"index":3,"onBox":true},{"index":0},{"index":1},{"index":2},{"index":3},)"
                                R"({"index":3})")},
  };
  for (const auto& [label, text] : cases) {
    SCOPED_TRACE(label);
    // A fresh capture per case, so the single warning counted below belongs to this text.
    LogCapture logs;
    GameData::SaveGame(text);
    saves->InitGameData();
    EXPECT_FALSE(saves->RestoreGame());
    EXPECT_EQ(logs.Count(eng::LogLevel::Warning, SaveLoadManager::kUnsoundWarning), 1u);
    EXPECT_FALSE(GameData::HasSaveGame());
  }
  EXPECT_TRUE(level.restored.empty());
}

}  // namespace
}  // namespace tt::test
