#pragma once
// The real game scene, headless, on a fresh profile: the board, the level managers, the screen
// machine, the home and in-level screens and every popup. Helpers walk the road of a
// level the way a player does (buttons pressed by path) and reach into the board where a test
// needs a given tray.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "board/BoxManager.h"
#include "board/ClockController.h"
#include "board/DragableObject.h"
#include "board/GameLogicController.h"
#include "board/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Settings.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "persistence/GameData.h"
#include "screens/GameState.h"
#include "common/ScreenNames.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "screens/StateBoosterSelection.h"
#include "support/GameHarness.h"

namespace tt::test {

class GameSceneFixture : public ::testing::Test {
 protected:
  void SetUp() override { Open(h->saveDir()); }
  void TearDown() override {
    h.reset();
    eng::Prefs::Close();
  }

  void Open(const std::filesystem::path& dir) {
    ASSERT_TRUE(eng::Prefs::Open(dir));
    eng::Input::SetScreenSize({1080, 1920});
    parts = GameScene::Build(h->scene());
    h->StepFrames(2);
  }

  GameManager& gm() { return *parts.game; }
  GameLogicController& board() { return *parts.board.board; }
  BoxManager& tray() { return *parts.board.box; }
  ClockController& clock() { return *parts.clock; }
  StateManager& sm() { return *parts.states; }
  StateGame& screen() { return *parts.inLevel; }

  bool Press(const std::string& path) { return h->scene().Service<eng::Canvas>().Press(path); }
  void StepUntil(const std::function<bool()>& done, float maxSeconds = 60.f) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60.f) && !done(); ++i) h->StepFrames(1);
  }
  void SettleScreens() {
    StepUntil([&] { return !sm().IsBusy() && !sm().ShieldOn(); }, 3.f);
  }
  std::string Top() { return sm().TopPopup() ? sm().TopPopup()->Name() : std::string(); }

  // The booster selection's Play, once its entry animation has run (a press before is ignored).
  void PressPlay() {
    auto* selection = dynamic_cast<StateBoosterSelection*>(sm().FindPopupByName(ScreenNames::BoosterSelect));
    ASSERT_NE(selection, nullptr);
    StepUntil([&] { return !selection->isAnimating && !sm().IsBusy(); }, 3.f);
    ASSERT_TRUE(Press(std::string(ScreenNames::BoosterSelect) + "/Panel/" + StateBoosterSelection::kPlayButton));
  }

  // Home's play, the booster selection's play, then the spawn to its end.
  void PlayLevel(int levelIndex) {
    eng::Prefs::SetInt(GameData::KEY_LEVEL, levelIndex);
    SettleScreens();
    ASSERT_TRUE(Press(std::string(ScreenNames::Home) + "/Panel/Play"));
    SettleScreens();
    ASSERT_EQ(Top(), ScreenNames::BoosterSelect);
    PressPlay();
    StepUntil([&] { return !gm().IsSpawning() && !board().DragableObjects().empty() && !sm().IsBusy(); }, 30.f);
    ASSERT_EQ(sm().CurrentStateName(), ScreenNames::Game);
    h->Step(1.2f);  // the clock's start hold
  }

  // The local ad network on, filling at once, with 2 s rewarded videos; call before SetUp builds
  // the scene.
  static void UseInstantLocalAds() {
    eng::Settings::SetString(eng::Settings::kAdAppKey, "local-test-key");
    eng::Settings::SetNumber(eng::Settings::kAdLoadLatency, 0.0);
    eng::Settings::SetNumber(eng::Settings::kAdFillRate, 1.0);
    eng::Settings::SetNumber(eng::Settings::kAdRewardedSeconds, 2.0);
  }

  // Three objects of the first board object's kind, handed to the tray as picked together.
  void PickThreeOfAKind() {
    std::vector<DragableObject*> three;
    const int kind = board().DragableObjects().front()->Index();
    for (DragableObject* o : board().DragableObjects())
      if (three.size() < 3 && o->Index() == kind) three.push_back(o);
    ASSERT_EQ(three.size(), 3u);
    board().AddObjectToBoxManager(true, three);
  }

  // Objects of `count` distinct kinds, taken off the board (board order).
  std::vector<DragableObject*> DistinctKinds(size_t count) {
    std::vector<DragableObject*> out;
    for (DragableObject* o : board().DragableObjects())
      if (out.size() < count && std::none_of(out.begin(), out.end(), [&](auto* p) { return p->Index() == o->Index(); }))
        out.push_back(o);
    for (DragableObject* o : out) std::erase(board().DragableObjects(), o);
    return out;
  }
  void FillTray() {
    const std::vector<DragableObject*> seven = DistinctKinds(BoxManager::kCapacity);
    ASSERT_EQ(seven.size(), static_cast<size_t>(BoxManager::kCapacity));
    for (DragableObject* o : seven) tray().Add(o);
    h->StepFrames(2);
  }

  std::unique_ptr<GameHarness> h = std::make_unique<GameHarness>();
  GameScene::Parts parts;
};

}  // namespace tt::test
