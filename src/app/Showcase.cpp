#include "app/Showcase.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "board/BoosterButton.h"
#include "board/BoxManager.h"
#include "board/ClockController.h"
#include "board/ComboBar.h"
#include "board/DragableObject.h"
#include "board/GPoolManager.h"
#include "board/GameLogicController.h"
#include "board/GameManager.h"
#include "board/ObjectLoader.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "common/ScreenNames.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

namespace tt {
namespace {

constexpr int kHeapObjects = 60;
constexpr int kKinds = 20;
constexpr int kStageFrame = 2;
constexpr int kPopupFrame = 22;

// A tiny deterministic generator: the picture must not depend on the game's seed.
struct Scatter {
  uint32_t s = 20240601u;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.f;
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

// Stages the level a couple of frames in, once the level controller has loaded the catalogue.
class ShowcaseStage : public eng::Component {
 protected:
  void Update() override {
    ++_frame;
    if (_frame == kStageFrame) Stage();
    if (_frame == kPopupFrame) OpenPopup();
    if (_frame == kPopupFrame + 2) Settle();
  }

 private:
  DragableObject* Toy(int kind) {
    ObjectLoader* loader = ObjectLoader::I();
    if (!loader || loader->GetPrefabs().empty()) return nullptr;
    const auto& main = loader->GetPrefabs();
    DragableObject* obj = DragableObject::Take(main[static_cast<size_t>(kind) % main.size()], kind);
    if (!obj) return nullptr;
    obj->gameObject().SetActive(true);
    obj->DisableRig();
    return obj;
  }

  void Stage() {
    GameLogicController* board = GameLogicController::I();
    GameManager* gm = GameManager::I();
    StateManager* sm = StateManager::I();
    if (!board || !gm || !sm) return;
    Scatter rng;
    // The heap: rows across the board, each toy jittered, turned and tilted a little.
    for (int i = 0; i < kHeapObjects; ++i) {
      DragableObject* obj = Toy(i % kKinds);
      if (!obj) return;
      const int row = i / 7, col = i % 7;
      const float x = -4.2f + 1.4f * static_cast<float>(col) + rng.Range(-0.45f, 0.45f);
      const float z = -5.6f + 1.55f * static_cast<float>(row) + rng.Range(-0.5f, 0.5f);
      obj->transform().SetPosition({x, 0.35f + rng.Range(0.f, 0.3f), z});
      obj->transform().SetEulerAngles({rng.Range(-25.f, 25.f), rng.Range(0.f, 360.f), rng.Range(-25.f, 25.f)});
      board->DragableObjects().push_back(obj);
    }
    board->DragableObjects()[17]->OnDrag();  // under the finger
    // The tray: two of one kind and one of another.
    std::vector<DragableObject*> held;
    for (int kind : {3, 3, 8})
      if (DragableObject* obj = Toy(kind)) held.push_back(obj);
    if (BoxManager* box = BoxManager::I()) box->Add(held);
    sm->LoadState(ScreenNames::Game);
  }

  void Dress() {
    StateGame* screen = StateGame::I();
    if (!screen) return;
    if (ClockController* clock = ClockController::I()) clock->Init(105.f, 150.f);
    screen->StarCount = 23;
    screen->UpdateStarQuanlityText();
    if (screen->TextLevel) screen->TextLevel->SetText(std::string(StateGame::kLevelPrefix) + "13");
    for (BoosterButton* b : {screen->ButtonHint, screen->ButtonFreeze}) {
      if (!b) continue;
      b->UpdateUI(BoosterUIState::Unlocked);
      if (b->_textCount) b->_textCount->SetText(b == screen->ButtonHint ? "3" : "2");
    }
  }

  void OpenPopup() {
    // Every entry animation runs to its end at once, then the popup opens over the level.
    eng::Tweens::KillAll(true);
    Dress();
    if (GameManager* gm = GameManager::I()) gm->OnPause();
    if (StateManager* sm = StateManager::I()) sm->LoadPopup(ScreenNames::Pause);
  }

  void Settle() {
    // The clock bar as on any timed level (the staged profile may be on the tutorial).
    if (StateGame* screen = StateGame::I()) screen->ShowTimeProgress();
    eng::Tweens::KillAll(true);
    if (ComboBar* combo = ComboBar::I()) {
      for (int i = 0; i < 3; ++i) combo->IncreaseCombo();
      ComboBar::PauseComboBar();
      if (combo->ComboBackground) combo->ComboBackground->fillAmount = 0.62f;
      if (combo->ComboText) combo->ComboText->transform().SetLocalScale(glm::vec3(1.f));
    }
  }

  int _frame = 0;
};

}  // namespace

void Showcase::Build(eng::Scene& scene) {
  GameScene::Build(scene);
  scene.CreateGameObject("ShowcaseStage").AddComponent<ShowcaseStage>();
}

}  // namespace tt
