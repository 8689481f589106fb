#include "screens/StateHome.h"

#include <string>

#include "board/ClockController.h"
#include "board/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/GameData.h"
#include "persistence/SaveLoadManager.h"
#include "screens/ScreenNames.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "widgets/UiKit.h"

namespace tt {

StateHome& StateHome::Build(eng::Scene& scene) {
  eng::RectTransform& root = UiKit::ScreenRoot(scene, ScreenNames::Home);
  UiKit::Panel(root, UiKit::Hex(0x8C7BE8), 0.f);  // a soft violet backdrop over the board
  auto& s = root.gameObject().AddComponent<StateHome>();
  s.background = root.gameObject().GetComponent<eng::Image>();
  auto& panel = UiKit::Rect(scene, "Panel", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel.Stretch();
  s.moveablePanel = &panel;

  // Title: two words on a ribbon, a few toys' colours around it.
  auto& ribbon = UiKit::Rect(scene, "Title", &panel.transform(), {0.5f, 0.72f}, {0.5f, 0.5f}, {0, 0}, {900, 300});
  UiKit::Panel(ribbon, UiKit::kRibbon, 90, 10, UiKit::kWhite).raycastTarget = false;
  auto& t1 = UiKit::Label(scene, ribbon.transform(), "Line1", "Trinket", 130, UiKit::kWhite, {0, 55}, {860, 140});
  t1.outlineWidth = 6.f;
  t1.outlineColor = UiKit::kInk;
  auto& t2 = UiKit::Label(scene, ribbon.transform(), "Line2", "Tray", 130, UiKit::kGold, {0, -70}, {860, 140});
  t2.outlineWidth = 6.f;
  t2.outlineColor = UiKit::kInk;
  const char* icons[] = {"star", "heart", "puzzle", "diamond"};
  const glm::vec4 colours[] = {UiKit::kGold, UiKit::kRibbon, UiKit::kSky, UiKit::kGreen};
  const glm::vec2 spots[] = {{-400, 200}, {400, 200}, {-380, -200}, {380, -200}};
  for (int i = 0; i < 4; ++i) UiKit::Icon(scene, ribbon.transform(), icons[i], colours[i], spots[i], 110);

  auto& level = UiKit::Pill(scene, panel.transform(), "Level", {0.5f, 0.45f}, {0, 0}, {420, 120}, UiKit::kViolet);
  s._level = &UiKit::Label(scene, level.transform(), "Text", "Level 1", 64, UiKit::kWhite);
  eng::Button& play = UiKit::TextButton(scene, panel.transform(), kPlayButton, "Play", UiKit::kGreen, {0, -300}, {560, 200});
  play.gameObject().GetComponent<eng::RectTransform>()->anchorMin = {0.5f, 0.5f};
  play.onClick.AddListener([ref = eng::WeakRef<StateHome>(&s)] {
    if (StateHome* h = ref.get()) h->OnPlayClicked();
  });
  return s;
}

void StateHome::OnEnter(bool isAnim) {
  if (_level) _level->SetText("Level " + std::to_string(GameData::GetCurrentLevel() + 1));
  GameState::OnEnter(isAnim);
}

void StateHome::OnExit(bool isAnim) { GameState::OnExit(isAnim); }

void StateHome::OnPlayClicked() {
  StateManager* sm = StateManager::I();
  GameManager* gm = GameManager::I();
  if (!sm || !gm || sm->IsBusy()) return;
  if (SaveLoadManager* saves = SaveLoadManager::I()) saves->DiscardOlderFormat();
  if (ClockController* clock = ClockController::I()) clock->_Reset();
  if (GameData::HasSaveGame()) {
    // A level in progress: straight back into it.
    gm->OnPlayClicked();
    sm->LoadState(ScreenNames::Game);
    if (StateGame* screen = StateGame::I()) screen->UpdateTextLevelAndBoosterUI();
    return;
  }
  StateBoosterSelection::IsFromHome() = true;
  StateBoosterSelection::OpenWhenRestart() = false;
  sm->LoadPopup(ScreenNames::BoosterSelect);
}

}  // namespace tt
