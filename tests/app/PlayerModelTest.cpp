#include "app/PlayerModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tt {
namespace {

using Candidate = PlayerModel::Candidate;

// A heap: `exposed` toys on top, each of its own kind, and as many covered ones beneath;
// the first exposed toy's kind has one copy in the tray (a pair waits for it).
std::vector<Candidate> Heap(int exposed) {
  std::vector<Candidate> heap;
  for (int i = 0; i < exposed; ++i) heap.push_back({i, true, i == 0 ? 1 : 0});
  for (int i = 0; i < exposed; ++i) heap.push_back({100 + i, false, 0});
  return heap;
}

TEST(PlayerModel, ReactionTimesStayInTheirSpreadAroundTheMean) {
  for (const PlayerModel::Skill* skill : {&PlayerModel::kCasual, &PlayerModel::kRegular, &PlayerModel::kExpert}) {
    SCOPED_TRACE(std::string(skill->name));
    PlayerModel model(*skill, 7);
    double sum = 0.0;
    float lo = 1e9f, hi = 0.f;
    constexpr int kTaps = 4000;
    for (int i = 0; i < kTaps; ++i) {
      const float r = model.NextReaction();
      sum += r;
      lo = std::min(lo, r);
      hi = std::max(hi, r);
    }
    EXPECT_GE(lo, std::max(PlayerModel::kMinReaction, skill->reactionSeconds - skill->reactionSpread));
    EXPECT_LE(hi, skill->reactionSeconds + skill->reactionSpread);
    EXPECT_NEAR(sum / kTaps, skill->reactionSeconds, 0.03);
    // The spread is used, not only allowed.
    if (skill->reactionSpread > 0.f) {
      EXPECT_GT(hi - lo, skill->reactionSpread);
    }
  }
}

// Only toys on top are tapped while any is; the perfect player always finds the waiting
// pair; a limited look finds it about as often as a look of that size would, plus what the
// search for the tray's kinds spots; poor picks come at their rate.
TEST(PlayerModel, LookAheadAndPoorPicksShapeWhatIsTapped) {
  constexpr int kExposed = 40, kPicks = 4000;
  const std::vector<Candidate> heap = Heap(kExposed);
  for (const PlayerModel::Skill* skill : {&PlayerModel::kCasual, &PlayerModel::kRegular, &PlayerModel::kExpert}) {
    SCOPED_TRACE(std::string(skill->name));
    PlayerModel model(*skill, 11);
    int found = 0, poor = 0;
    for (int i = 0; i < kPicks; ++i) {
      const int pick = model.Pick(heap);
      ASSERT_GE(pick, 0);
      ASSERT_TRUE(heap[pick].exposed);
      found += pick == 0 ? 1 : 0;
      poor += model.lastPickPoor() ? 1 : 0;
      EXPECT_EQ(model.lastLookSeconds(), 0.f);  // an empty tray: one look is enough
    }
    const double look = skill->lookAhead > 0 ? double(skill->lookAhead) / kExposed : 1.0;
    const double seen = look + (1.0 - look) * skill->spotChance;
    const double expected = seen * (1.0 - skill->poorPickChance);
    EXPECT_NEAR(double(found) / kPicks, expected, 0.04);
    EXPECT_NEAR(double(poor) / kPicks, skill->poorPickChance, 0.015);
  }
}

// A crowded tray sends the player to look again before adding a new kind, at a cost in time;
// it then finds the waiting pair more often.
TEST(PlayerModel, ACrowdedTrayTakesMoreLooks) {
  const std::vector<Candidate> heap = Heap(40);
  PlayerModel calm(PlayerModel::kCasual, 3), worried(PlayerModel::kCasual, 3);
  int calmFound = 0, worriedFound = 0;
  float looked = 0.f;
  for (int i = 0; i < 2000; ++i) {
    calmFound += calm.Pick(heap, PlayerModel::kCrowdedTray - 1) == 0 ? 1 : 0;
    EXPECT_EQ(calm.lastLookSeconds(), 0.f);
    worriedFound += worried.Pick(heap, PlayerModel::kCrowdedTray) == 0 ? 1 : 0;
    looked += worried.lastLookSeconds();
  }
  EXPECT_GT(worriedFound, calmFound + 200);
  EXPECT_GT(looked, 0.f);
}

// The choice among what is seen: the kind the tray holds most of, then the kind with the most
// copies on top, and the first of equals.
TEST(PlayerModel, PrefersTheTraysKindThenAThreeOnTop) {
  struct Case {
    std::vector<Candidate> heap;
    int pick;
  } cases[] = {
      {{{7, true, 1}, {8, true, 2}, {9, true, 0}}, 1},
      {{{5, true, 0}, {6, true, 0}, {6, true, 0}}, 1},
      {{{5, true, 0}, {6, true, 0}, {5, true, 0}}, 0},
      {{{4, false, 2}, {5, true, 0}}, 1},  // what lies under the heap is not seen
  };
  for (const Case& c : cases) {
    PlayerModel model;  // the expert: sees every toy on top, never a poor pick
    EXPECT_EQ(model.Pick(c.heap), c.pick) << c.heap.size() << " toys, first kind " << c.heap[0].kind;
  }
}

TEST(PlayerModel, NothingExposedTakesACoveredToyAndNothingAtAllTakesNone) {
  PlayerModel model(PlayerModel::kRegular, 1);
  EXPECT_EQ(model.Pick({}), -1);
  const std::vector<Candidate> covered = {{4, false, 0}, {5, false, 0}};
  const int pick = model.Pick(covered);
  EXPECT_TRUE(pick == 0 || pick == 1);
}

TEST(PlayerModel, ASeedRepeatsARun) {
  const std::vector<Candidate> heap = Heap(30);
  PlayerModel a(PlayerModel::kCasual, 5), b(PlayerModel::kCasual, 5), c(PlayerModel::kCasual, 6);
  bool differs = false;
  for (int i = 0; i < 200; ++i) {
    const float ra = a.NextReaction();
    EXPECT_EQ(ra, b.NextReaction());
    differs |= ra != c.NextReaction();
    const int pa = a.Pick(heap, 4);
    EXPECT_EQ(pa, b.Pick(heap, 4));
    differs |= pa != c.Pick(heap, 4);
  }
  EXPECT_TRUE(differs);
}

TEST(PlayerModel, SkillsByName) {
  EXPECT_EQ(PlayerModel::Find("regular"), &PlayerModel::kRegular);
  EXPECT_EQ(PlayerModel::Find("Regular"), nullptr);
}

}  // namespace
}  // namespace tt
