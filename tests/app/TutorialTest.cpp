// The guided first level and the booster spotlights on the real game scene: the hand's target
// rules, the instruction, the compliment and their sounds from the first tap to the second
// instruction, and the spotlights of levels 4 and 9 that hold play until the booster is used.
#include <fstream>
#include <sstream>

#include "app/AutoPlayer.h"
#include "app/GameSceneFixture.h"
#include "audio/SoundLog.h"
#include "audio/SoundNames.h"
#include "board/BoosterButton.h"
#include "board/ParticleHighlight.h"
#include "board/TutorialManager.h"
#include "engine/core/Clock.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tt::test {
namespace {

class Tutorial : public GameSceneFixture {
 protected:
  TutorialManager& tut() { return *parts.tutorial; }
  bool HandShown() { return tut().HandTransform->gameObject().activeSelf(); }
  bool InstructionShown() { return tut().TutInstruction->transform().parent()->gameObject().activeSelf(); }
  std::string InstructionText() { return tut().TextTutInstruction->text(); }

  // A finger on the object and off again, through the real pointer path.
  void Tap(DragableObject* obj, const std::function<void()>& whilePressed = {}) {
    ASSERT_NE(obj, nullptr);
    const glm::vec3 s = gm().CameraMain()->WorldToScreenPoint(obj->transform().position());
    eng::Input::FeedPointerDown({s.x, s.y});
    h->StepFrames(2);
    if (whilePressed) whilePressed();
    eng::Input::FeedPointerUp({s.x, s.y});
    h->StepFrames(2);
  }
  // A board object of the given kind, in board order.
  DragableObject* OfKind(int kind, int nth = 0) {
    for (DragableObject* o : board().DragableObjects())
      if (o->Index() == kind && nth-- == 0) return o;
    return nullptr;
  }
  struct Heard {
    float at;
    std::string name;
    std::string volume;
  };
  std::vector<Heard> Sounds(const std::string& file) {
    SoundLog::Close();
    std::ifstream in(file);
    std::vector<Heard> out;
    for (std::string line; std::getline(in, line);) {
      std::istringstream ls(line);
      Heard e;
      std::string at;
      std::getline(ls, at, '\t');
      std::getline(ls, e.name, '\t');
      std::getline(ls, e.volume, '\t');
      e.at = std::stof(at);
      out.push_back(e);
    }
    return out;
  }
  static std::vector<Heard> Named(const std::vector<Heard>& all, const std::string& name) {
    std::vector<Heard> out;
    for (const Heard& e : all)
      if (e.name == name) out.push_back(e);
    return out;
  }
};

TEST_F(Tutorial, FirstLevelFromTheFirstTapToTheCompliment) {
  const std::string log = (h->saveDir() / "sounds.tsv").string();
  ASSERT_TRUE(SoundLog::Open(log));
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 0);
  SettleScreens();
  ASSERT_TRUE(Press(std::string(ScreenNames::Home) + "/Panel/Play"));
  SettleScreens();
  PressPlay();
  StepUntil([&] { return !board().DragableObjects().empty(); }, 5.f);
  const float laidOutAt = eng::Time::unscaledTime();
  ASSERT_EQ(board().DragableObjects().size(), 9u);
  EXPECT_TRUE(tut().IsStartTutorial());
  EXPECT_EQ(tut().TutorialIndex(), 1);
  h->Step(0.9f);
  EXPECT_FALSE(HandShown());
  EXPECT_FALSE(InstructionShown());
  h->Step(0.2f);
  SettleScreens();
  h->Step(0.4f);
  // A second after the layout: the hand over the first board object, the glow under it, and
  // the first instruction faded in.
  DragableObject* first = board().DragableObjects().front();
  ASSERT_TRUE(HandShown());
  EXPECT_EQ(tut().HandTarget(), first);
  ParticleHighlight* hl = ParticleHighlight::I();
  ASSERT_NE(hl, nullptr);
  EXPECT_TRUE(hl->IsShown());
  EXPECT_FLOAT_EQ(hl->transform().position().x, first->transform().position().x);
  EXPECT_FLOAT_EQ(hl->transform().position().y, TutorialManager::kHighlightHeight);
  const glm::vec2 expected = TutorialManager::WorldToCanvasPosition(*eng::RectTransform::Of(screen().gameObject()),
                                                                    *gm().CameraMain(), first->transform().position());
  EXPECT_EQ(tut().HandTransform->anchoredPosition, expected);
  // ... which puts the fingertip on the object where the player sees it.
  h->StepFrames(1);
  const glm::vec3 seen = gm().CameraMain()->WorldToScreenPoint(first->transform().position());
  const glm::vec2 tip = h->scene().Service<eng::Canvas>().CanvasToScreen(tut().HandTransform->canvasPosition());
  EXPECT_NEAR(tip.x, seen.x, 2.f);
  EXPECT_NEAR(tip.y, seen.y, 2.f);
  EXPECT_TRUE(InstructionShown());
  EXPECT_EQ(InstructionText(), "Tap three identical tiles to match!");
  EXPECT_FLOAT_EQ(tut().TutInstruction->alpha, 1.f);

  // A press hides the hand and the glow; the release moves the hand on to the same kind.
  const int kind = first->Index();
  Tap(first, [&] {
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(hl->IsShown());
  });
  ASSERT_TRUE(HandShown());
  EXPECT_EQ(tut().HandTarget(), OfKind(kind));
  Tap(OfKind(kind));
  h->Step(0.3f);
  EXPECT_EQ(tut().HandTarget(), OfKind(kind));
  // The third of the kind: the first match gives the compliment and the second line.
  Tap(OfKind(kind));
  StepUntil([&] { return tut().TutorialIndex() == 2; }, 2.f);
  ASSERT_EQ(tut().TutorialIndex(), 2);
  const float matchedAt = eng::Time::unscaledTime();
  EXPECT_TRUE(tut().Compliment->gameObject().activeSelf());
  h->Step(0.45f);
  EXPECT_GT(tut().Compliment->alpha, 0.f);
  EXPECT_LT(tut().TutInstruction->alpha, 0.05f);
  h->Step(2.5f);
  EXPECT_EQ(InstructionText(), "Match all tiles to win the level!");
  EXPECT_FLOAT_EQ(tut().TutInstruction->alpha, 1.f);
  EXPECT_FLOAT_EQ(tut().Compliment->alpha, 0.f);
  // From now on a release shows no hand.
  DragableObject* next = board().DragableObjects().front();
  Tap(next);
  EXPECT_FALSE(HandShown());

  const auto heard = Sounds(log);
  const auto correct = Named(heard, SoundNames::kTutorialCorrect);
  const auto bonus = Named(heard, SoundNames::kTutorialBonus);
  ASSERT_EQ(correct.size(), 2u);
  ASSERT_EQ(bonus.size(), 1u);
  EXPECT_NEAR(correct[0].at - laidOutAt, 1.f, 0.05f);
  EXPECT_NEAR(bonus[0].at - matchedAt, 0.3f, 0.1f);
  EXPECT_NEAR(correct[1].at - bonus[0].at, 1.9f, 0.1f);
  for (const Heard& e : correct) EXPECT_EQ(e.volume, "1.00");
  EXPECT_EQ(bonus[0].volume, "1.00");
  // The Parts under the tutorial sound as well: the taps, and the match in the tray.
  EXPECT_GE(Named(heard, SoundNames::kTouch).size(), 4u);
  EXPECT_EQ(Named(heard, SoundNames::kMatch).size(), 1u);
}

TEST_F(Tutorial, ALevelStartClearsTheInstructionAndAComplimentMidWay) {
  PlayLevel(0);
  tut().ShowTutAnimation2();
  h->Step(0.8f);
  ASSERT_TRUE(tut().Compliment->gameObject().activeSelf());
  gm().StartNewLevel(false);
  EXPECT_FALSE(InstructionShown());
  EXPECT_FALSE(tut().Compliment->gameObject().activeSelf());
  h->Step(3.f);  // the rest of the compliment's sequence would have run by now
  EXPECT_FALSE(tut().Compliment->gameObject().activeSelf());
  EXPECT_EQ(InstructionText(), "Tap three identical tiles to match!");  // the new level's first line
  EXPECT_FLOAT_EQ(tut().TutInstruction->alpha, 1.f);
  EXPECT_EQ(tut().TutorialIndex(), 1);  // laid out again
}

TEST_F(Tutorial, HandTargetFollowsTheTray) {
  PlayLevel(0);
  // kinds 0, 1, 2 lie three each in board order
  struct Case {
    std::vector<std::pair<int, int>> tray;  // (kind, how many) put in the tray, in order
    int expectedKind;
    bool kindZeroLast = false;  // the board's other kind-0 objects moved behind the rest
  };
  const std::vector<Case> cases = {
      {{}, 0},                  // empty tray: the first board object's kind
      {{{1, 1}}, 1},            // one in the tray: its kind
      {{{0, 1}, {1, 2}}, 1},    // the kind with two in the tray wins over the first
      {{{2, 1}, {0, 1}}, 0},    // none with two: the first tray object's kind (the tray sorts by kind)
      {{{2, 2}, {0, 1}}, 2},    // two of kind 2 behind kind 0's one
      {{{0, 1}}, 0, true},      // the tray's kind, not the first board object's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedKind);
    gm().StartNewLevel(false);  // a fresh layout, an empty tray
    h->StepFrames(2);
    std::vector<DragableObject*> put;
    for (auto [kind, n] : c.tray)
      for (int i = 0; i < n; ++i) put.push_back(OfKind(kind, i));
    for (DragableObject* o : put) {
      std::erase(board().DragableObjects(), o);
      tray().Add(o);
    }
    if (c.kindZeroLast)
      std::stable_partition(board().DragableObjects().begin(), board().DragableObjects().end(),
                            [](const DragableObject* o) { return o->Index() != 0; });
    DragableObject* target = TutorialManager::ChooseHandTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Index(), c.expectedKind);
    EXPECT_EQ(target, OfKind(c.expectedKind));  // the first of its kind on the board
  }
}

struct SpotlightCase {
  int level;
  bool hintDone, freezeDone;
  const char* expected;  // "Hint", "Freeze" or ""
};

class Spotlight : public Tutorial, public ::testing::WithParamInterface<SpotlightCase> {};

TEST_P(Spotlight, ShowsForItsLevelUntilTheBoosterIsUsed) {
  const SpotlightCase& c = GetParam();
  if (c.hintDone) GameData::SaveUsedToUsedHint();
  if (c.freezeDone) GameData::SaveUsedTouseFreeze();
  GameData::IncreaseHint(3);
  GameData::IncreaseFreeze(3);
  PlayLevel(c.level);
  const std::string name = c.expected;
  EXPECT_EQ(tut().IsTutorialBooster(), !name.empty());
  EXPECT_EQ(tut().BoosterTutCanvasgroup->gameObject().activeSelf(), !name.empty());
  if (name.empty()) return;
  const bool hint = name == "Hint";
  eng::GameObject& button = hint ? screen().ButtonHint->gameObject() : screen().ButtonFreeze->gameObject();
  EXPECT_EQ(button.transform().GetSiblingIndex(), TutorialManager::kSpotlightSibling);
  EXPECT_TRUE((hint ? tut().TutHandHint : tut().TutHandFreeze)->gameObject().activeSelf());
  EXPECT_TRUE((hint ? tut().TutHintInstruction : tut().TutFreezeInstruction)->gameObject().activeSelf());
  EXPECT_FALSE((hint ? tut().TutHandFreeze : tut().TutHandHint)->gameObject().activeSelf());
  // Play holds: the clock stands still while the spotlight shows.
  const float before = clock().RemainTime();
  h->Step(2.f);
  EXPECT_FLOAT_EQ(clock().RemainTime(), before);
  // The spotlighted button is above the dimmer and takes the press.
  ASSERT_TRUE(Press(std::string(ScreenNames::Game) + "/SafeArea/Boosters/" + name));
  h->StepFrames(2);
  EXPECT_FALSE(tut().IsTutorialBooster());
  EXPECT_FALSE(tut().BoosterTutCanvasgroup->gameObject().activeSelf());
  EXPECT_EQ(button.transform().GetSiblingIndex(), hint ? TutorialManager::kHintSibling : TutorialManager::kFreezeSibling);
  EXPECT_FALSE((hint ? tut().TutHandHint : tut().TutHandFreeze)->gameObject().activeSelf());
  EXPECT_EQ(hint ? GameData::UsedToUseHint() : GameData::UsedToUseFreeze(), true);
  EXPECT_EQ(hint ? GameData::UsedToUseFreeze() : GameData::UsedToUseHint(), hint ? c.freezeDone : c.hintDone);
  if (hint) {
    // Play resumes: the clock runs again.
    h->Step(1.f);
    EXPECT_LT(clock().RemainTime(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, Spotlight,
                         ::testing::Values(SpotlightCase{4, false, false, "Hint"},
                                           SpotlightCase{4, true, false, ""},
                                           SpotlightCase{9, false, false, "Freeze"},
                                           SpotlightCase{9, true, true, ""},
                                           SpotlightCase{3, false, false, ""},
                                           SpotlightCase{5, false, false, ""}));

TEST_F(Tutorial, AutoplayFollowsTheHand) {
  AutoPlayer player(h->app(), h->scene(), 1);  // a fresh profile starts at the guided level
  player.printLines = false;
  for (int frame = 0; frame < 60 * 120 && !player.done(); ++frame) player.Step();
  ASSERT_EQ(player.lines().size(), 1u);
  EXPECT_EQ(player.lines()[0].result, AutoPlayer::kCleared);
  EXPECT_EQ(player.lines()[0].taps, 9);  // one per toy: the hand never leads astray
  EXPECT_EQ(GameData::GetCurrentLevel(), 1);
  EXPECT_FLOAT_EQ(tut().TutInstruction->alpha, 0.f);  // the cleared board faded it out
}

TEST_F(Tutorial, AutoplayPressesTheSpotlightedBooster) {
  GameData::IncreaseHint(2);
  PlayLevel(4);
  ASSERT_TRUE(tut().IsTutorialBooster());
  AutoPlayer player(h->app(), h->scene(), 1);
  player.printLines = false;
  for (int frame = 0; frame < 60 * 120 && !player.done(); ++frame) player.Step();
  ASSERT_EQ(player.lines().size(), 1u);
  EXPECT_GE(player.lines()[0].boosters, 1);
  EXPECT_TRUE(GameData::UsedToUseHint());
  EXPECT_FALSE(tut().IsTutorialBooster());
}

}  // namespace
}  // namespace tt::test
