/*
 * Builds the rating popup and handles its buttons. Rate, Later and the close cross lead to
 * OnRateClicked or OnCloseClicked, and both start with TakePress, which closes the popup and lets
 * one press through per showing. The handler then loads the booster selection, so the road goes on
 * whichever button was used. OnEnter clears the flag that TakePress sets, which makes the buttons
 * work again on the next showing.
 */
#include "screens/StateRating.h"

#include "analytics/GameEventLog.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/PopupButton.h"
#include "screens/PopupParts.h"
#include "screens/RatingCotroller.h"
#include "screens/ScreenNames.h"
#include "screens/StateManager.h"
#include "widgets/CustomBaseButton.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

constexpr glm::vec2 kPanelSize{860, 980};

}  // namespace

StateRating& StateRating::Build(eng::Scene& scene) {
  UiKit::Popup frame = UiKit::PopupFrame(scene, ScreenNames::Rating, "Enjoying It?", kPanelSize);
  auto& s = frame.root->gameObject().AddComponent<StateRating>();
  s.moveablePanel = frame.panel;
  s.background = frame.backdrop;
  eng::Transform& panel = frame.panel->transform();

  PopupParts::Medallion(scene, panel, "heart", UiKit::kRibbon, {0, 260}, 220);
  // Stars beside the heart, as Level Clear has them beside its cup: a decoration, not a row
  // of five that looks like a rating to tap (the rating itself is given in the store).
  struct Spark {
    float x, y, size;
  };
  for (const Spark& sp : {Spark{-190, 280, 84}, Spark{-300, 200, 56}, Spark{190, 280, 84}, Spark{300, 200, 56}})
    UiKit::Icon(scene, panel, "star", UiKit::kGold, {sp.x, sp.y}, sp.size).raycastTarget = false;
  auto& line =
      UiKit::Label(scene, panel, "Message", "Loving it? Rate us in the store!", 48, UiKit::kInk, {0, 20}, {740, 70});
  line.shadowColor.a = 0.f;
  PopupButton::IconPill(scene, panel, kRateButton, "thumbs-up", "Rate now", UiKit::kGreen, {0, -200}, {600, 150},
                         "rating_rate")
      .onClick.AddListener([ref = eng::WeakRef<StateRating>(&s)] {
        if (StateRating* p = ref.get()) p->OnRateClicked();
      });
  PopupButton::Pill(scene, panel, kLaterButton, "Later", UiKit::kOrange, {0, -370}, {420, 130}, "rating_later")
      .onClick.AddListener([ref = eng::WeakRef<StateRating>(&s)] {
        if (StateRating* p = ref.get()) p->OnCloseClicked();
      });
  PopupButton::Close(scene, *frame.panel).onClick.AddListener([ref = eng::WeakRef<StateRating>(&s)] {
    if (StateRating* p = ref.get()) p->OnCloseClicked();
  });
  return s;
}

void StateRating::OnEnter(bool isAnim) {
  // Without this reset a second showing would ignore every button, because TakePress leaves the
  // flag set.
  _leaving = false;
  GameState::OnEnter(isAnim);
}

// Claims the press and closes the popup. It returns false when there is no manager, when an
// earlier press was already taken, or when another popup lies on top; callers must then do
// nothing.
bool StateRating::TakePress() {
  StateManager* sm = StateManager::I();
  if (!sm || _leaving || sm->TopPopup() != this) return false;
  // Set before ExitPopUp, so a second tap during the exit is refused.
  _leaving = true;
  sm->ExitPopUp();
  return true;
}

void StateRating::OnRateClicked() {
  if (!TakePress()) return;
  RatingCotroller::Rate();
  // The manager needs no null check here: TakePress returned true, which it does only when one
  // exists.
  StateManager::I()->LoadPopup(ScreenNames::BoosterSelect);
  GameEventLog::LogRate();
}

void StateRating::OnCloseClicked() {
  if (!TakePress()) return;
  StateManager::I()->LoadPopup(ScreenNames::BoosterSelect);
}

}  // namespace tt
