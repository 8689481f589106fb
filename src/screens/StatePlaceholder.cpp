/*
 * Builds and runs one generic popup whose texts, icon and button effect depend on the screen name
 * it was built under. Build takes the look from LookOf and wires the single button to OnAction,
 * while Refresh fills the texts from the player's data on build, on entry and on a coin update.
 * OnAction closes the popup and then branches on the name, often loading the next popup, so the
 * steps between levels form a chain of showings. The restart flag travels along that chain: the
 * Fail branch sets it and StartLevelFromSelection uses it up.
 */
#include "screens/StatePlaceholder.h"

#include <string>

#include "board/ClockController.h"
#include "board/ComboBar.h"
#include "board/GameLogicController.h"
#include "board/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levels/LevelFailSupporter.h"
#include "levels/RemoteConfigMgr.h"
#include "persistence/GameData.h"
#include "screens/ScreenNames.h"
#include "screens/StateAdbreak.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

namespace N = ScreenNames;

// Shared by all placeholders, because the popup that sets the flag (Fail) is a different instance
// from the one that reads it (the booster selection).
struct Statics {
  bool nextStartIsRestart = false;
};
// The function-local static is created on the first call, so the reset registered below can reach
// it whatever the order of static initialisation.
Statics& S() {
  static Statics s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S() = Statics{}; });

constexpr glm::vec2 kPanelSize{780, 600};

struct Look {
  const char* title;
  const char* icon;
  glm::vec4 iconColor;
};

// A name without a case of its own falls through to the Settings look, so a new screen needs a
// line here to look different.
Look LookOf(std::string_view name) {
  if (name == N::TimeUp) return {"Time's Up!", "clock", UiKit::Hex(0xFF7043)};
  if (name == N::Fail) return {"Level Failed", "frown", UiKit::kRibbon};
  if (name == N::BoosterSelect) return {"Get Ready", "rocket", UiKit::kViolet};
  if (name == N::StarMultiple) return {"Great!", "star", UiKit::kGold};
  if (name == N::Clear) return {"Level Clear!", "trophy", UiKit::kGold};
  if (name == N::Pause) return {"Paused", "pause", UiKit::kOrange};
  if (name == N::Adbreak) return {"Ad Break", "tv", UiKit::kViolet};
  if (name == N::NewPackProgress || name == N::NewPack) return {"New Toys", "gift", UiKit::kRibbon};
  if (name == N::Shop || name == N::ShopBooster) return {"Shop", "cart", UiKit::kGreen};
  if (name == N::OpenChest) return {"Chest", "gift", UiKit::kGold};
  if (name == N::Rating) return {"Enjoying It?", "heart", UiKit::kRibbon};
  return {"Settings", "cog", UiKit::kViolet};
}

// Hands the choices to GameManager before StartNewLevel, so that they are in place when the level
// starts. If either manager is missing nothing happens, and the restart flag stays set.
void StartLevelFromSelection(bool magnet, bool extraTime) {
  StateManager* sm = StateManager::I();
  GameManager* gm = GameManager::I();
  if (!sm || !gm) return;
  // The stock is checked again here, so a toggle still marked as selected with none left counts as
  // not chosen.
  gm->preBoosterMagnet = magnet && GameData::GetMagnet() > 0;
  gm->preBoosterTime = extraTime && GameData::GetTimeBooster() > 0;
  const bool restart = S().nextStartIsRestart;
  // Cleared as soon as it is read, so that one failed level turns just one start into a restart.
  S().nextStartIsRestart = false;
  if (ClockController* clock = ClockController::I()) clock->_Reset();
  gm->StartNewLevel(restart);
  // The game screen may already be the current state, as after a failed level; it is not loaded a
  // second time then.
  if (sm->CurrentStateName() != N::Game) sm->LoadState(N::Game);
  if (StateGame* screen = StateGame::I()) {
    screen->UpdateTextLevelAndBoosterUI();
    if (gm->CurrentLevelIndex() != 0) screen->ShowTimeProgress();
  }
}

}  // namespace

const std::vector<const char*>& StatePlaceholder::Names() {
  static const std::vector<const char*> names = {N::TimeUp,  N::Fail,   N::StarMultiple, N::Clear,   N::Pause,
                                                 N::BoosterSelect, N::Adbreak, N::Shop, N::ShopBooster,
                                                 N::OpenChest, N::NewPackProgress, N::NewPack, N::Rating, N::Setting};
  return names;
}

bool& StatePlaceholder::NextStartIsRestart() { return S().nextStartIsRestart; }

StatePlaceholder& StatePlaceholder::Build(eng::Scene& scene, std::string_view name) {
  (void)registered;
  const Look look = LookOf(name);
  UiKit::Popup frame = UiKit::PopupFrame(scene, name, look.title, kPanelSize);
  auto& s = frame.root->gameObject().AddComponent<StatePlaceholder>();
  s.moveablePanel = frame.panel;
  s.background = frame.backdrop;
  eng::Transform& panel = frame.panel->transform();
  auto& badge = UiKit::Rect(scene, "Badge", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 95}, {170, 170});
  UiKit::Panel(badge, UiKit::kWhite, 85, 8, look.iconColor).raycastTarget = false;
  UiKit::Icon(scene, badge.transform(), look.icon, look.iconColor, {0, 0}, 100);
  s._message = &UiKit::Label(scene, panel, "Message", "", 44, UiKit::kInk, {0, -40}, {680, 70});
  s._message->shadowColor.a = 0.f;
  eng::Button& action = UiKit::TextButton(scene, panel, kActionButton, "OK", UiKit::kGreen, {0, -190}, {420, 136});
  // The label is taken as the button's first child, so Refresh relies on TextButton creating the
  // text there.
  s._buttonText = action.transform().GetChild(0)->gameObject().GetComponent<eng::Text>();
  // The weak reference makes a press after the popup is destroyed do nothing.
  action.onClick.AddListener([ref = eng::WeakRef<StatePlaceholder>(&s)] {
    if (StatePlaceholder* p = ref.get()) p->OnAction();
  });
  if (name == N::BoosterSelect) {
    // The two pre-boosters, each a toggle with the stock on its badge.
    auto toggle = [&](const char* id, const char* icon, glm::vec4 colour, float x, PreBooster& pb) {
      UiKit::RoundButton rb = UiKit::RoundIconButton(scene, panel, id, icon, colour, {0.5f, 0.5f}, {x, 95}, 150, true);
      pb.face = rb.face;
      pb.count = rb.count;
      pb.root = &rb.button->gameObject();
      // pb is a member of the popup captured by reference, so it may be touched only after the
      // weak reference has shown that the popup still exists.
      rb.button->onClick.AddListener([ref = eng::WeakRef<StatePlaceholder>(&s), &pb] {
        if (!ref.get()) return;
        pb.selected = !pb.selected;
        ref.get()->Refresh();
      });
    };
    // The badge shares the height of the toggles and lies between them, so Refresh shows it only
    // when both stocks are empty.
    s._badge = &badge.gameObject();
    toggle(kMagnetToggle, "magnet", UiKit::kRed, -120.f, s._magnet);
    toggle(kExtraTimeToggle, "hourglass", UiKit::kGreen, 120.f, s._extraTime);
  }
  s.Refresh();
  return s;
}

void StatePlaceholder::OnEnter(bool isAnim) {
  // Arms the button again for this showing; OnAction leaves the flag set when it closes the popup.
  _closing = false;
  Refresh();
  GameState::OnEnter(isAnim);
}

// Also runs through UpdateCoinText, so the time-up button changes while it is showing if the
// balance crosses the price: at a price of 100, a balance of 100 offers Continue and 99 offers
// Give up.
void StatePlaceholder::Refresh() {
  const std::string& name = Name();
  std::string message, label;
  if (name == N::TimeUp) {
    const bool canPay = GameData::GetGem() >= RemoteConfigMgr::coinToContinue;
    message = canPay ? "Continue for " + std::to_string(RemoteConfigMgr::coinToContinue) + " coins?"
                     : "Not enough coins to continue";
    label = canPay ? "Continue" : "Give up";
  } else if (name == N::Fail) {
    message = "Try the level again";
    label = "Retry";
  } else if (name == N::BoosterSelect) {
    // The stored level counts from 0, so a stored 4 reads "Level 5".
    message = "Level " + std::to_string(GameData::GetCurrentLevel() + 1);
    label = "Play";
    auto show = [](PreBooster& pb, int stock) {
      if (!pb.root) return;
      pb.root->SetActive(stock > 0);
      // A hidden toggle must not keep a choice that the player can no longer see or undo.
      if (stock <= 0) pb.selected = false;
      if (pb.count) pb.count->SetText(std::to_string(stock));
      // A chosen booster wears a gold rim.
      if (pb.face) {
        pb.face->borderColor = pb.selected ? UiKit::kGold : UiKit::kWhite;
        pb.face->borderWidth = pb.selected ? 14.f : 7.f;
      }
    };
    show(_magnet, GameData::GetMagnet());
    show(_extraTime, GameData::GetTimeBooster());
    if (_badge) _badge->SetActive(GameData::GetMagnet() <= 0 && GameData::GetTimeBooster() <= 0);
  } else if (name == N::StarMultiple) {
    StateGame* screen = StateGame::I();
    message = "Stars earned: " + std::to_string(screen ? screen->StarCount : 0);
    label = "Collect";
  } else if (name == N::Clear) {
    message = "On to level " + std::to_string(GameData::GetCurrentLevel() + 1);
    label = "Next";
  } else if (name == N::Pause) {
    message = "Take a breather!";
    label = "Resume";
  } else if (name == N::Adbreak) {
    message = "A short ad, then back to the game";
    label = "Continue";
  } else if (name == N::NewPackProgress || name == N::NewPack) {
    message = "More toys are on the way";
    label = "Continue";
  } else {
    message = "Coming soon";
    label = "Close";
  }
  if (_message) _message->SetText(message);
  if (_buttonText) _buttonText->SetText(label);
  _label = label;
}

void StatePlaceholder::OnAction() {
  StateManager* sm = StateManager::I();
  GameManager* gm = GameManager::I();
  // One press per showing: the popup stays on the stack while it animates out.
  if (!sm || sm->IsBusy() || sm->TopPopup() != this || _closing) return;
  _closing = true;
  // A copy, so that the comparisons below do not depend on what closing does to this popup.
  const std::string name = Name();
  // Closing comes first: once a branch below has loaded the next popup, this one would no longer
  // be the top of the stack.
  sm->ExitPopUp();
  if (name == N::TimeUp) {
    const int price = RemoteConfigMgr::coinToContinue;
    // The balance is read again at the press instead of relying on the label, so the payment never
    // exceeds what the player holds.
    if (GameData::GetGem() >= price) {
      GameData::IncreaseGem(-price, "continue");
      GameData::AddSpendCredits(price);
      if (gm) gm->OnContinue();
    } else {
      sm->LoadPopup(N::Fail);
    }
  } else if (name == N::Fail) {
    GameLogicController* board = GameLogicController::I();
    const int onBoard = board ? static_cast<int>(board->DragableObjects().size()) : 0;
    // Worked out from the objects the failed level left on the board; without a board the count
    // passed is 0. The value stays set until a level is cleared.
    GameManager::ObjectCountToSubtract() = LevelFailSupporter::GetObjectWillSubtract(onBoard);
    GameData::IncreaseLevelFailCount();
    NextStartIsRestart() = true;
    sm->LoadPopup(N::BoosterSelect);
  } else if (name == N::BoosterSelect) {
    StartLevelFromSelection(_magnet.selected, _extraTime.selected);
    // The popup instance is reused, so the choices are dropped once they are handed over and do
    // not carry into the next selection.
    _magnet.selected = _extraTime.selected = false;
  } else if (name == N::StarMultiple) {
    if (gm) gm->DecideWhereToGo();
  } else if (name == N::NewPackProgress) {
    sm->LoadPopup(N::NewPack);
  } else if (name == N::NewPack) {
    sm->LoadPopup(N::Clear);
  } else if (name == N::Clear) {
    // Winning ends the reduction that an earlier failure set, so the next level starts without it.
    GameManager::ObjectCountToSubtract() = 0;
    sm->LoadPopup(N::BoosterSelect);
  } else if (name == N::Pause) {
    if (gm) gm->OnResume();
    ComboBar::ResumeCombo();
  } else if (name == N::Adbreak) {
    // The break's interstitial; its end (or refusal) enables touch again.
    StateAdbreak::ShowBreakAd();
  } else if (name == N::ShopBooster) {
    if (gm) gm->OnResume();
    if (ComboBar* combo = ComboBar::I()) combo->ForceResumeCombo();
    if (StateGame* screen = StateGame::I()) screen->UpdateBoosterUI();
  } else if (name == N::Rating) {
    sm->LoadPopup(N::BoosterSelect);
  }
}

}  // namespace tt
