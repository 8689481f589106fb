/*
 * Fills a fixed set of score rows in a popup each time it opens. Build creates the widgets once,
 * keeps them in _rows and _empty, and registers the presenter through which the games service
 * opens the popup by way of StateManager. OnEnter then changes only texts, name colours and
 * visibility. The OK and close buttons both end in OnCloseClicked, which hands the closing back to
 * StateManager.
 */
#include "screens/StateLeaderboard.h"

#include <string>

#include "common/Constant.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/device/DeviceInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/LocalGamesService.h"
#include "screens/PopupButton.h"
#include "screens/PopupParts.h"
#include "screens/ScreenNames.h"
#include "screens/StateManager.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

constexpr glm::vec2 kPanelSize{900, 1240};
constexpr float kRowStep = 150.f;

}  // namespace

StateLeaderboard& StateLeaderboard::Build(eng::Scene& scene) {
  UiKit::Popup frame = UiKit::PopupFrame(scene, ScreenNames::Leaderboard, "Leaderboard", kPanelSize);
  auto& s = frame.root->gameObject().AddComponent<StateLeaderboard>();
  s.moveablePanel = frame.panel;
  s.background = frame.backdrop;
  eng::Transform& panel = frame.panel->transform();

  PopupParts::Medallion(scene, panel, "trophy", UiKit::kGold, {0, 400}, 200);
  auto& head = UiKit::Label(scene, panel, "Heading", "Highest level reached", 42, UiKit::Hex(0x8A80B0), {0, 255}, {760, 60});
  head.shadowColor.a = 0.f;
  // Rank numbers and badge colours are settled here, since row i stands for place i + 1 for good;
  // names and scores stay blank until OnEnter.
  for (int i = 0; i < kRows; ++i) {
    RowParts r;
    auto& row = UiKit::Rect(scene, "Row" + std::to_string(i), &panel, {0.5f, 0.5f}, {0.5f, 0.5f},
                            {0, 150 - kRowStep * static_cast<float>(i)}, {780, 130});
    UiKit::Panel(row, UiKit::kWhite, 40, 5, UiKit::Hex(0xE3DBFF)).raycastTarget = false;
    r.root = &row.gameObject();
    auto& badge = UiKit::Rect(scene, "Rank", &row.transform(), {0.f, 0.5f}, {0.5f, 0.5f}, {80, 0}, {96, 96});
    UiKit::Panel(badge, i == 0 ? UiKit::kGold : UiKit::kViolet, 48, 5, UiKit::kWhite).raycastTarget = false;
    r.rank = &UiKit::Label(scene, badge.transform(), "Text", std::to_string(i + 1), 50, UiKit::kWhite);
    r.name = &UiKit::Label(scene, row.transform(), "Name", "", 48, UiKit::kInk, {-40, 0}, {360, 80});
    r.name->align = eng::TextAlign::Left;
    r.name->shadowColor.a = 0.f;
    r.score = &UiKit::Label(scene, row.transform(), "Score", "", 48, UiKit::kViolet, {250, 0}, {240, 80});
    r.score->shadowColor.a = 0.f;
    s._rows.push_back(r);
  }
  s._empty = &UiKit::Label(scene, panel, "Empty", "Clear a level to get on the board!", 44, UiKit::kInk, {0, 0}, {760, 70});
  s._empty->shadowColor.a = 0.f;
  eng::Button& ok = UiKit::TextButton(scene, panel, "OK", "OK", UiKit::kGreen, {0, -500}, {380, 140});
  ok.onClick.AddListener([ref = eng::WeakRef<StateLeaderboard>(&s)] {
    if (StateLeaderboard* p = ref.get()) p->OnCloseClicked();
  });
  PopupButton::Close(scene, *frame.panel).onClick.AddListener([ref = eng::WeakRef<StateLeaderboard>(&s)] {
    if (StateLeaderboard* p = ref.get()) p->OnCloseClicked();
  });
  // This popup is the games service's leaderboard screen.
  LocalGamesService::SetLeaderboardPresenter([] {
    // Looks the manager up at call time and captures nothing, so the presenter holds no pointer to
    // this popup that could go stale.
    if (StateManager* sm = StateManager::I()) sm->LoadPopup(ScreenNames::Leaderboard);
  });
  return s;
}

void StateLeaderboard::OnEnter(bool isAnim) {
  const auto scores = LocalGamesService::LoadScores(Constant::LB_LEVEL_COMPLETE());
  const std::string& me = eng::DeviceInfo::deviceUniqueIdentifier();
  _shown = 0;
  // Scores are used in the order LoadScores returns them; nothing is sorted here. With two scores,
  // rows 0 and 1 are filled, rows 2 to 5 are switched off and _shown ends at 2. Scores beyond the
  // last row are ignored.
  for (size_t i = 0; i < _rows.size(); ++i) {
    RowParts& r = _rows[i];
    const bool has = i < scores.size();
    r.root->SetActive(has);
    if (!has) continue;
    ++_shown;
    // When the device gives no identifier, the player id "local" marks this player's row.
    const bool mine = scores[i].playerId == me || (me.empty() && scores[i].playerId == "local");
    r.name->SetText(scores[i].playerName.empty() ? "Player" : scores[i].playerName);
    r.name->color = mine ? UiKit::kRibbon : UiKit::kInk;
    r.score->SetText("Level " + std::to_string(scores[i].value));
  }
  _empty->gameObject().SetActive(_shown == 0);
  GameState::OnEnter(isAnim);
}

void StateLeaderboard::OnCloseClicked() {
  StateManager* sm = StateManager::I();
  // ExitPopUp closes whatever is on top rather than a named popup, so the press counts only while
  // this popup is the top one.
  if (!sm || sm->IsBusy() || sm->TopPopup() != this) return;
  sm->ExitPopUp();
}

}  // namespace tt
