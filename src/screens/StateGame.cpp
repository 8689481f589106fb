#include "screens/StateGame.h"

#include <algorithm>
#include <string>

#include "audio/Sfx.h"
#include "board/BoosterButton.h"
#include "board/BoxManager.h"
#include "board/ClockController.h"
#include "board/ComboBar.h"
#include "board/DragableObject.h"
#include "board/FreezeBoosterButton.h"
#include "board/GameEvents.h"
#include "board/GameLogicController.h"
#include "board/GameManager.h"
#include "board/HintBoosterButton.h"
#include "board/SafeAreaPanel.h"
#include "board/TutorialManager.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputSurface.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "persistence/GameData.h"
#include "progression/WonStars.h"
#include "persistence/SaveLoadManager.h"
#include "common/ScreenNames.h"
#include "screens/StateManager.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

using glm::vec2;
using glm::vec3;

constexpr int kStarPoolSize = 24;
// A flying star's size before its path's scale: small enough that a burst of stars (a combo's
// several, the clock's drain one every few frames) reads as stars, not as one yellow smear.
constexpr float kStarSize = 36.f;
// Each star after the first in a burst bends this much further to one side, alternately.
const vec3 kFanStep{110.f, 0.f, 0.f};
// The drain's stars leave the clock a few frames apart: they also start fanned out a little.
constexpr float kClearStartFan = 0.9f;
constexpr float kLongStartScale = 2.5f, kLongEndScale = 1.5f, kLongTime = 1.f;
// The three belong together: growth ends at 0.25 s, before the flight starts at 0.3 s, and
// kShortTime equals the two 0.2 s scale steps in LaunchStar. Change one and the star's size no
// longer matches its movement.
constexpr float kShortGrow = 0.25f, kShortWait = 0.3f, kShortTime = 0.4f;
constexpr float kClearScale = 2.5f, kClearTime = 0.5f;
// Offsets in canvas units, added to an anchor point to get the curve's middle control point. The
// star is pulled towards that point but does not pass through it.
const vec3 kLongBend{-600.f, -800.f, 0.f};
const vec3 kClearBend{0.f, -200.f, 0.f};

// Holds the last screen found together with the serial of the scene it came from, so a scene
// change invalidates it. The shop's booster type sits here too, and therefore outlives any one
// screen object.
struct Cache {
  eng::WeakRef<StateGame> ref;
  uint64_t serial = 0;
  BoosterType shopBooster = BoosterType::Hint;
};
Cache& C() {
  static Cache c;
  return c;
}

// ---- layout

eng::RectTransform& TopBar(eng::Scene& scene, eng::Transform& parent, StateGame& s) {
  // The zero width works with the anchors set next: stretched from 0 to 1, the bar takes its
  // parent's full width and adds nothing to it.
  auto& bar = UiKit::Rect(scene, "TopBar", &parent, {0.5f, 1.f}, {0.5f, 1.f}, {0, 0}, {0, 170});
  bar.anchorMin = {0.f, 1.f};
  bar.anchorMax = {1.f, 1.f};

  auto& level = UiKit::Pill(scene, bar.transform(), "LevelPanel", {0.f, 1.f}, {28, -28}, {240, 110}, UiKit::kViolet);
  s.TextLevel = &UiKit::Label(scene, level.transform(), "Text", "Lv. 1", 56, UiKit::kWhite);
  s.RtPanelLevel = &level;

  auto& clock = UiKit::Rect(scene, "TimeProgress", &bar.transform(), {0.5f, 1.f}, {0.5f, 1.f}, {-40, -22}, {330, 122});
  UiKit::Panel(clock, UiKit::kWhite, 61, 8, UiKit::Hex(0xFF8A65)).raycastTarget = false;
  auto& track = UiKit::Rect(scene, "Track", &clock.transform(), {0.5f, 0.f}, {0.5f, 0.f}, {20, 16}, {200, 16});
  UiKit::Panel(track, UiKit::Hex(0xFFE0D6), 8).raycastTarget = false;
  auto& fillRt = UiKit::Rect(scene, "Fill", &track.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  fillRt.Stretch();
  auto& fill = UiKit::Panel(fillRt, UiKit::Hex(0xFF7043), 8);
  fill.raycastTarget = false;
  fill.type = eng::Image::Type::Filled;
  fill.fillMethod = eng::FillMethod::Horizontal;
  auto& icon = UiKit::Rect(scene, "Clock", &clock.transform(), {0.f, 0.5f}, {0.5f, 0.5f}, {62, 0}, {80, 80});
  auto& iconImg = icon.gameObject().AddComponent<eng::Image>();
  iconImg.SetSprite("clock");
  iconImg.preserveAspect = true;
  iconImg.color = UiKit::Hex(0xFF7043);
  iconImg.raycastTarget = false;
  auto& time = UiKit::Label(scene, clock.transform(), "Time", "00:00", 64, UiKit::kInk, {36, 8}, {210, 90});
  s.TransformTimeProgress = &clock;
  s.Clock = &icon;
  // These parts reach the clock only if its controller can already be found while the layout is
  // being built; nothing here hooks them up later.
  if (ClockController* c = ClockController::I()) {
    c->TimeText = &time;
    c->TimeFill = &fill;
  }

  auto& stars = UiKit::Pill(scene, bar.transform(), "StarPanel", {1.f, 1.f}, {-168, -28}, {210, 110}, UiKit::kViolet);
  // With the pivot at the top right corner, x = -168 is the panel's right edge. The pause button
  // spans -148 to -24, which leaves a gap of 20 between them.
  stars.pivot = {1.f, 1.f};
  auto& starIcon = UiKit::Rect(scene, "Star", &stars.transform(), {0.f, 0.5f}, {0.5f, 0.5f}, {50, 2}, {84, 84});
  auto& starImg = starIcon.gameObject().AddComponent<eng::Image>();
  starImg.SetSprite("star");
  starImg.preserveAspect = true;
  starImg.color = UiKit::kGold;
  starImg.raycastTarget = false;
  s.StarQuanlity = &UiKit::Label(scene, stars.transform(), "Count", "0", 56, UiKit::kWhite, {40, 0}, {130, 90});
  s.RtPanelStar = &stars;
  // The icon doubles as the end point of the star curves and as the object Land punches, so moving
  // it moves the landing spot as well.
  s.RectTo = &starIcon;

  // The top-right function button: pause.
  auto& tr = UiKit::Rect(scene, "TRButton", &bar.transform(), {1.f, 1.f}, {1.f, 1.f}, {-24, -22}, {124, 124});
  UiKit::RoundButton pause =
      UiKit::RoundIconButton(scene, tr.transform(), "Pause", "pause", UiKit::kOrange, {0.5f, 0.5f}, {0, 0}, 124, false);
  s.TRButton = &tr;
  s.ButtonPause = pause.button;
  s.ImagePause = pause.icon;
  // The listener holds a weak reference, so a click arriving after the screen is destroyed does
  // nothing.
  pause.button->onClick.AddListener([ref = eng::WeakRef<StateGame>(&s)] {
    if (StateGame* g = ref.get()) g->OnPauseClicked();
  });
  return bar;
}

// Builds the combo row and hands its group, fill and text to the combo manager. It starts fully
// transparent and ignores the pointer throughout; OnEnter asks the manager to show it, and
// OnStartNewLevel switches the whole row on or off by level.
void BuildCombo(eng::Scene& scene, eng::Transform& parent, StateGame& s, ComboBar& combo) {
  auto& row = UiKit::Rect(scene, "ComboBar", &parent, {0.5f, 1.f}, {0.5f, 0.5f}, {0, -215}, {440, 96});
  auto& group = row.gameObject().AddComponent<eng::CanvasGroup>();
  group.blocksRaycasts = false;
  group.interactable = false;
  auto& barRt = UiKit::Rect(scene, "Bar", &row.transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 4}, {400, 30});
  UiKit::Panel(barRt, UiKit::Hex(0x2B1F5C, 0.45f), 15, 4, UiKit::kWhite).raycastTarget = false;
  // With stretched anchors the size is a difference from the parent: a 400 by 30 bar less 8 gives
  // a fill of 392 by 22, inset by 4 on each side.
  auto& fillRt = UiKit::Rect(scene, "Fill", &barRt.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
  fillRt.anchorMin = {0.f, 0.f};
  fillRt.anchorMax = {1.f, 1.f};
  auto& fill = UiKit::Panel(fillRt, UiKit::Hex(0xFFD54F), 11);
  fill.raycastTarget = false;
  fill.type = eng::Image::Type::Filled;
  fill.fillMethod = eng::FillMethod::Horizontal;
  fill.fillAmount = 0.f;
  auto& text = UiKit::Label(scene, row.transform(), "Text", "X1 COMBO", 46, UiKit::kWhite, {0, 26}, {400, 56});
  text.outlineWidth = 4.f;
  text.outlineColor = UiKit::kInk;
  combo._canvasGroup = &group;
  combo.ComboBackground = &fill;
  combo.ComboText = &text;
  group.alpha = 0.f;
  s.ComboRow = &row;
}

// Builds a round button, adds the booster component T to the same object and gives it the parts
// for its unlocked, locked and out-of-stock looks. All of them are created here and none is
// hidden; UpdateBoosterUI later asks the component to refresh itself. T must offer the fields
// assigned below.
template <class T>
T& BoosterOn(eng::Scene& scene, eng::Transform& parent, const char* name, const char* icon, glm::vec4 color,
             vec2 anchor, vec2 pos, int levelRequired) {
  UiKit::RoundButton rb = UiKit::RoundIconButton(scene, parent, name, icon, color, anchor, pos, 150, true);
  eng::GameObject& go = rb.button->gameObject();
  T& b = go.AddComponent<T>();
  b._button = rb.button;
  b._unlockPart = &rb.icon->gameObject();
  b._counter = &rb.badge->gameObject();
  b._textCount = rb.count;
  // Locked: a padlock and the level that opens it.
  auto& lock = UiKit::Rect(scene, "Lock", &go.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 150});
  UiKit::Icon(scene, lock.transform(), "lock", UiKit::kWhite, {0, 14}, 62);
  b._textLevelRequired = &UiKit::Label(scene, lock.transform(), "Level", "Lv5", 36, UiKit::kWhite, {0, -38}, {140, 44});
  b._lockPart = &lock.gameObject();
  // Out of stock: a green plus badge instead of the count.
  auto& plus = UiKit::Rect(scene, "Plus", &go.transform(), {0.85f, 0.85f}, {0.5f, 0.5f}, {0, 0}, {60, 60});
  UiKit::Panel(plus, UiKit::kGreen, 30, 5, UiKit::kWhite).raycastTarget = false;
  UiKit::Icon(scene, plus.transform(), "plus", UiKit::kWhite, {0, 0}, 34);
  b._outOfStockPart = &plus.gameObject();
  b._levelRequired = levelRequired;
  return b;
}

void BuildBoosters(eng::Scene& scene, eng::Transform& parent, StateGame& s) {
  // The y of 300 is a fallback: SetUp replaces it with a height taken from a board point when a
  // camera exists.
  auto& row = UiKit::Rect(scene, "Boosters", &parent, {0.5f, 0.f}, {0.5f, 0.5f}, {0, 300}, {0, 170});
  row.anchorMin = {0.f, 0.f};
  row.anchorMax = {1.f, 0.f};
  auto& group = row.gameObject().AddComponent<eng::CanvasGroup>();
  s.BoosterCanvasGroup = &group;
  s.BoosterRow = &row;
  auto& hint = BoosterOn<HintBoosterButton>(scene, row.transform(), "Hint", "lightbulb", UiKit::kAmber, {0.f, 0.5f},
                                            {105, 0}, StateGame::kHintLevelRequired);
  auto& freeze = BoosterOn<FreezeBoosterButton>(scene, row.transform(), "Freeze", "snowflake", UiKit::kSky,
                                                {1.f, 0.5f}, {-105, 0}, StateGame::kFreezeLevelRequired);
  s.ButtonHint = &hint;
  s.ButtonFreeze = &freeze;
  hint._button->onClick.AddListener([ref = eng::WeakRef<StateGame>(&s)] {
    if (StateGame* g = ref.get()) g->OnHintClicked();
  });
  freeze._button->onClick.AddListener([ref = eng::WeakRef<StateGame>(&s)] {
    if (StateGame* g = ref.get()) g->OnFreezeTimeClicked();
  });
  if (ClockController* c = ClockController::I()) c->Freeze = freeze._button;
}

void BuildFrost(eng::Scene& scene, eng::Transform& parent, ClockController& clock) {
  // A cold veil over the whole board and a frosted rim around the clock while frozen.
  auto& veil = UiKit::Rect(scene, "Frost", &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  veil.Stretch();
  auto& img = UiKit::Panel(veil, UiKit::Hex(0xB3E5FC, 0.28f), 0.f, 26.f, UiKit::Hex(0xE1F5FE, 0.9f));
  img.raycastTarget = false;
  veil.gameObject().SetActive(false);
  clock.AddFreezeImage(img);
}

}  // namespace

// Returns a reference into the static cache, so callers can write as well as read it.
// OpenBoosterShop sets it before the shop popup loads.
BoosterType& StateGame::ShopBooster() { return C().shopBooster; }

// Returns the cached screen while the active scene is the one it was found in and the object is
// not about to be destroyed; otherwise searches again. A failed search is not remembered, so a
// screen built later is found on the next call.
StateGame* StateGame::I() {
  eng::Scene* scene = eng::Scene::Active();
  if (!scene) return nullptr;
  Cache& c = C();
  if (c.serial == scene->serial())
    if (StateGame* s = c.ref.get(); s && !s->destroyPending()) return s;
  StateGame* found = scene->FindObjectOfType<StateGame>(true);
  c.ref = eng::WeakRef<StateGame>(found);
  c.serial = found ? scene->serial() : 0;
  return found;
}

// The order of creation is the drawing order: input surface, frost veil, safe area with the HUD,
// hourglass, then stars. Moving a block changes what covers what, and could put the surface over
// the buttons.
StateGame& StateGame::Build(eng::Scene& scene, ClockController& clock, ComboBar& combo) {
  eng::RectTransform& root = UiKit::ScreenRoot(scene, ScreenNames::Game);
  auto& s = root.gameObject().AddComponent<StateGame>();
  s.durationIn = s.durationOut = Constant::DEFAULT_UI_ANIMATION_DURATION;
  // First child: the board's input surface, under every other element.
  auto& surfaceRt = UiKit::Rect(scene, "InputSurface", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  surfaceRt.Stretch();
  auto& surface = surfaceRt.gameObject().AddComponent<eng::InputSurface>();
  surface.onDown = [](const eng::PointerEvent&) {
    if (GameManager* gm = GameManager::I()) gm->PointerDown();
  };
  surface.onUp = [](const eng::PointerEvent&) {
    if (GameManager* gm = GameManager::I()) gm->PointerUp();
  };
  BuildFrost(scene, root.transform(), clock);

  auto& safeRt = UiKit::Rect(scene, "SafeArea", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  safeRt.Stretch();
  s.safeArea = &safeRt.gameObject().AddComponent<SafeAreaPanel>();
  TopBar(scene, safeRt.transform(), s);
  BuildCombo(scene, safeRt.transform(), s, combo);
  BuildBoosters(scene, safeRt.transform(), s);

  // Fixed points of the star curves and the Extra Time flight.
  s.RectStart = &UiKit::Rect(scene, "RectStart", &safeRt.transform(), {0.5f, 1.f}, {0.5f, 0.5f}, {300, -100}, {10, 10});
  s.RectStart01 = &UiKit::Rect(scene, "RectStart01", &safeRt.transform(), {0.5f, 1.f}, {0.5f, 0.5f}, {-40, -90}, {10, 10});
  s.MagicPos = &UiKit::Rect(scene, "MagicPos", &safeRt.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-320, 300}, {10, 10});
  auto& hourglass = UiKit::Rect(scene, "PreboosterTime", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -714}, {90, 90});
  auto& hgImg = hourglass.gameObject().AddComponent<eng::Image>();
  hgImg.SetSprite("hourglass");
  hgImg.preserveAspect = true;
  hgImg.color = UiKit::kGreen;
  hgImg.raycastTarget = false;
  hourglass.gameObject().SetActive(false);
  s.PreboosterTimeImage = &hourglass;

  // Stars fly over everything else on this screen.
  s._starLayer = &UiKit::Rect(scene, "Stars", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  s._starLayer->Stretch();
  // The star layer must be set first, because AddStarToPool returns null without it. Inactive is
  // the pool's mark for a free star.
  for (int i = 0; i < kStarPoolSize; ++i) s.AddStarToPool()->gameObject().SetActive(false);
  return s;
}

// ---- life

void StateGame::SetUp() {
  // Start and OnEnter can come in either order. A second run would save anchors that a slide may
  // already have moved, and would hide the boosters again.
  if (_setUp) return;
  _setUp = true;
  if (RtPanelStar) _starAnchors = PanelSlide::Save(*RtPanelStar);
  if (RtPanelLevel) _levelAnchors = PanelSlide::Save(*RtPanelLevel);
  if (TransformTimeProgress) _clockAnchors = PanelSlide::Save(*TransformTimeProgress);
  if (TRButton) _trAnchors = PanelSlide::Save(*TRButton);
  eng::Camera* cam = CameraMain ? CameraMain : eng::Camera::main();
  eng::Canvas& canvas = scene().Service<eng::Canvas>();
  // The booster buttons and the combo bar keep their x; their heights follow two board points.
  auto placeAt = [&](eng::RectTransform* rt, vec3 world) {
    if (!rt || !cam) return;
    const vec3 sp = cam->WorldToScreenPoint(world);
    const float canvasY = canvas.ScreenToCanvas({sp.x, sp.y}).y;
    const float bottom = canvas.safeArea().min.y;
    rt->anchoredPosition.y = canvasY - bottom;
  };
  placeAt(BoosterRow, worldTransformBooster);
  (void)worldTransformComboBar;  // the combo bar hangs under the clock in this layout
  if (BoosterCanvasGroup) {
    BoosterCanvasGroup->alpha = 0.f;
    BoosterCanvasGroup->interactable = BoosterCanvasGroup->blocksRaycasts = false;
  }
}

void StateGame::Start() { SetUp(); }

void StateGame::Update() {
  const float dt = eng::Time::unscaledDeltaTime();
  for (size_t i = 0; i < _flights.size();) {
    Flight& f = _flights[i];
    if (f.wait > 0.f) {
      f.wait -= dt;
      ++i;
      continue;
    }
    if (f.path == Path::Clear) {
      f.p0 = CanvasPoint(RectStart01) + f.fan * kClearStartFan;
      f.p1 = f.p0 + kClearBend + f.fan;
      f.p2 = CanvasPoint(RectTo);
    }
    f.elapsed += dt;
    const float t = std::min(f.elapsed / f.duration, 1.f);
    f.star->anchoredPosition = vec2(CalculateQuadraticBezierPoint(t, f.p0, f.p1, f.p2));
    if (f.elapsed >= f.duration) {
      Land(f);
      _flights.erase(_flights.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
  }
}

// ---- entering and leaving

void StateGame::OnEnter(bool) {
  SetUp();
  if (BoosterCanvasGroup) {
    // Stops a fade-out still running from the last exit, which would otherwise fight the fade-in
    // over the same alpha.
    eng::Tweens::Kill(BoosterCanvasGroup->gameObject());
    eng::UiTweens::Fade(*BoosterCanvasGroup, 1.f, kBoosterFadeIn)
        .SetDelay(kBoosterFadeDelay)
        .SetUnscaled()
        .OnComplete([ref = eng::WeakRef<eng::CanvasGroup>(BoosterCanvasGroup)] {
          // Input opens only when the fade is done, 0.8 s after entry (0.5 s delay plus 0.3 s
          // fade).
          if (eng::CanvasGroup* g = ref.get()) g->interactable = g->blocksRaycasts = true;
        });
  }
  if (ComboBar* combo = ComboBar::I()) combo->Show();
  UpdateLevelText();
  if (ImagePause) {
    ImagePause->color.a = 0.f;
    eng::UiTweens::Fade(*ImagePause, 1.f, kPauseFade).SetUnscaled();
  }
  if (RtPanelStar) PanelSlide::SlideIn(*RtPanelStar, _starAnchors, eDirection::Left, kSlideTime, eng::Ease::OutCirc);
  if (RtPanelLevel) PanelSlide::SlideIn(*RtPanelLevel, _levelAnchors, eDirection::Left, kSlideTime, eng::Ease::OutCirc);
  if (TRButton) PanelSlide::SlideIn(*TRButton, _trAnchors, eDirection::Right, kSlideTime, eng::Ease::OutCirc);
  if (TransformTimeProgress) {
    // The first level starts with the clock hidden above the screen; ShowTimeProgress can slide it
    // in later.
    if (GameData::GetCurrentLevel() == 0)
      PanelSlide::HideAt(*TransformTimeProgress, _clockAnchors, eDirection::Top);
    else
      PanelSlide::SlideIn(*TransformTimeProgress, _clockAnchors, eDirection::Top, kSlideTime, eng::Ease::OutCirc);
  }
  UpdateBoosterUI();
}

void StateGame::OnExit(bool) {
  if (ClockController* clock = ClockController::I())
    if (clock->IsFreeze()) clock->EndFreeze();
  if (BoosterCanvasGroup) {
    // Input is cut at once rather than after the fade. The kill below also drops a pending
    // fade-in, whose completion would switch input back on.
    BoosterCanvasGroup->interactable = BoosterCanvasGroup->blocksRaycasts = false;
    eng::Tweens::Kill(BoosterCanvasGroup->gameObject());
    eng::UiTweens::Fade(*BoosterCanvasGroup, 0.f, kBoosterFadeOut).SetUnscaled();
  }
  if (ComboBar* combo = ComboBar::I()) combo->Hide();
  if (ImagePause) {
    eng::Tweens::Kill(ImagePause->gameObject());
    eng::UiTweens::Fade(*ImagePause, 0.f, kPauseFade).SetUnscaled();
  }
  if (RtPanelLevel) PanelSlide::SlideOut(*RtPanelLevel, _levelAnchors, eDirection::Right, durationOut, eng::Ease::InCirc);
  if (RtPanelStar) PanelSlide::SlideOut(*RtPanelStar, _starAnchors, eDirection::Left, durationOut, eng::Ease::InCirc);
  if (TransformTimeProgress && GameData::GetCurrentLevel() != 0)
    PanelSlide::SlideOut(*TransformTimeProgress, _clockAnchors, eDirection::Top, durationOut, eng::Ease::InCirc);
  // Raised once the exit animations have been started; it does not wait for them to finish.
  EventManager::TriggerEvent(GameEvents::OnExitGame);
}

void StateGame::OnKeyBack() {
  // The back key acts as a press on pause and passes the same checks, but is ignored while the
  // state manager is busy.
  StateManager* sm = StateManager::I();
  if (sm && !sm->IsBusy()) OnPauseClicked();
}

void StateGame::ShowTopRightFunctionButton() {
  if (TRButton) TRButton->gameObject().SetActive(true);
}

void StateGame::HideTopRightFunctionButton() {
  if (TRButton) TRButton->gameObject().SetActive(false);
}

// ---- texts and buttons

void StateGame::UpdateLevelText() {
  // Levels are stored from zero, so index 0 reads "Lv. 1".
  if (TextLevel) TextLevel->SetText(kLevelPrefix + std::to_string(GameData::GetCurrentLevel() + 1));
}

void StateGame::UpdateBoosterUI() {
  if (ButtonHint) ButtonHint->UpdateState();
  if (ButtonFreeze) ButtonFreeze->UpdateState();
}

void StateGame::UpdateTextLevelAndBoosterUI() {
  UpdateLevelText();
  UpdateBoosterUI();
}

void StateGame::ShowTimeProgress() {
  if (TransformTimeProgress)
    PanelSlide::SlideIn(*TransformTimeProgress, _clockAnchors, eDirection::Top, kSlideTime, eng::Ease::OutCirc);
}

void StateGame::UpdateStarQuanlityText() {
  if (StarQuanlity) StarQuanlity->SetText(std::to_string(StarCount));
}

void StateGame::OnStartNewLevel() {
  if (TutorialManager* tut = TutorialManager::I()) tut->ResetTut();
  StarCount = 0;
  UpdateStarQuanlityText();
  GameManager* gm = GameManager::I();
  // The running level's index comes first; the saved one is used only when there is no game
  // manager.
  const int level = gm ? gm->CurrentLevelIndex() : GameData::GetCurrentLevel();
  if (ComboBar* combo = ComboBar::I()) {
    // Index 2, shown as "Lv. 3", is the first level with a combo row. OnMatch uses the same limit
    // to choose between short and long star flights.
    const bool on = level >= kComboFromLevelIndex;
    if (ComboRow) ComboRow->gameObject().SetActive(on);
    if (on) combo->ResetCombo();
  }
}

bool StateGame::MatchEffectPlaying() const {
  // True while the box is in its delay or holds at least one block marked for destruction. Pause
  // and the freeze shop are refused during that time; without a box manager nothing counts as
  // playing.
  BoxManager* box = BoxManager::I();
  if (!box) return false;
  if (box->isDelaying()) return true;
  return std::any_of(box->Blocks().begin(), box->Blocks().end(), [](const DragableObject* o) { return o->WillDestroy(); });
}

void StateGame::OpenBoosterShop(BoosterType type) {
  ComboBar::PauseComboBar();
  // Stored before the popup loads, so that the shop can read which booster it was opened for.
  ShopBooster() = type;
  if (StateManager* sm = StateManager::I()) sm->LoadPopup(ScreenNames::ShopBooster);
  if (GameManager* gm = GameManager::I()) gm->OnPause();
  if (SaveLoadManager* saves = SaveLoadManager::I()) saves->CheckAndSaveGame();
}

void StateGame::OnPauseClicked() {
  GameManager* gm = GameManager::I();
  // A press in any of these states is dropped, not queued. Level index 0 has no pause at all.
  if (!gm || gm->CurrentLevelIndex() == 0 || gm->IsSpawning() || MatchEffectPlaying() || gm->DisableTouch()) return;
  // An empty board is a win on its way (its last three still shrinking): nothing to pause.
  if (GameLogicController* board = GameLogicController::I(); board && board->DragableObjects().empty()) return;
  ComboBar::PauseComboBar();
  if (StateManager* sm = StateManager::I()) sm->LoadPopup(ScreenNames::Pause);
  gm->OnPause();
  if (SaveLoadManager* saves = SaveLoadManager::I()) saves->CheckAndSaveGame();
}

void StateGame::OnHintClicked() {
  if (isPreventFastHint) return;
  // The lock is taken before any check, so a press that achieves nothing also blocks the next 0.5
  // s. The timer releases it, which is why the early returns below need no reset.
  isPreventFastHint = true;
  eng::Tweens::DelayedCall(kHintLockout, [ref = eng::WeakRef<StateGame>(this)] {
    if (StateGame* s = ref.get()) s->isPreventFastHint = false;
  }, true);
  GameManager* gm = GameManager::I();
  BoxManager* box = BoxManager::I();
  if (!gm) return;
  // There are three outcomes: use a hint, open the shop, or do nothing. With 2 hints in stock and
  // no hint possible right now, this test fails and so does the shop test below, so the press has
  // no effect and costs nothing.
  if (GameData::GetHint() > 0 && gm->CanUseBooster() && box && box->CanHint()) {
    GameData::IncreaseHint(-1);
    gm->OnHint();
    UpdateBoosterUI();
    return;
  }
  if (GameData::GetHint() <= 0 && !gm->IsSpawning() && !gm->DisableTouch()) OpenBoosterShop(BoosterType::Hint);
}

void StateGame::OnFreezeTimeClicked() {
  GameManager* gm = GameManager::I();
  // Index 9 is the tenth level, matching kFreezeLevelRequired, which counts from one.
  if (!gm || gm->CurrentLevelIndex() < kFreezeFromLevelIndex) return;
  ClockController* clock = ClockController::I();
  // A running freeze blocks a second one, so no stock is wasted. If the last freeze was just
  // spent, a further press falls through to the shop test instead.
  if (GameData::GetFreeze() > 0 && clock && !clock->IsFreeze() && gm->CanUseBooster()) {
    GameData::IncreaseFreeze(-1);
    gm->OnFreeze();
    UpdateBoosterUI();
    return;
  }
  if (GameData::GetFreeze() <= 0 && !gm->IsSpawning() && !gm->DisableTouch() && !MatchEffectPlaying())
    OpenBoosterShop(BoosterType::Freeze);
}

// ---- stars

glm::vec3 StateGame::CalculateQuadraticBezierPoint(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2) {
  // The weights u*u, 2ut and t*t add up to 1. At t = 0.5 they are 0.25, 0.5 and 0.25, so a control
  // point 200 below two level ends dips the curve by 100.
  const float u = 1.f - t;
  return u * u * p0 + 2.f * u * t * p1 + t * t * p2;
}

glm::vec3 StateGame::ToCanvas(glm::vec3 world) const {
  // Goes from board space through screen pixels to canvas units, the space the stars'
  // anchoredPosition uses. Without a camera the result is the canvas origin.
  eng::Camera* cam = CameraMain ? CameraMain : eng::Camera::main();
  if (!cam) return vec3(0.f);
  const vec3 sp = cam->WorldToScreenPoint(world);
  return vec3(scene().Service<eng::Canvas>().ScreenToCanvas({sp.x, sp.y}), 0.f);
}

glm::vec3 StateGame::CanvasPoint(const eng::RectTransform* rt) const {
  return rt ? vec3(rt->canvasCenter(), 0.f) : vec3(0.f);
}

eng::RectTransform* StateGame::TakeStar() {
  // Does not reserve the star it returns: it counts as free until the caller activates it, as
  // LaunchStar does straight away.
  for (eng::RectTransform* s : _starPool)
    if (!s->gameObject().activeSelf()) return s;
  // Every star is flying: one more for the pool.
  return AddStarToPool();
}

eng::RectTransform* StateGame::AddStarToPool() {
  if (!_starLayer) return nullptr;
  // Anchored to the lower left corner of a full-screen layer, so anchoredPosition can take canvas
  // coordinates unchanged.
  auto& star = UiKit::Rect(scene(), "Star", &_starLayer->transform(), {0.f, 0.f}, {0.5f, 0.5f}, {0, 0},
                           {kStarSize, kStarSize});
  auto& img = star.gameObject().AddComponent<eng::Image>();
  img.SetSprite("star");
  img.preserveAspect = true;
  img.color = UiKit::kGold;
  img.raycastTarget = false;
  _starPool.push_back(&star);
  return &star;
}

void StateGame::LaunchStar(Path path, glm::vec3 from, int nth) {
  eng::RectTransform* star = TakeStar();
  if (!star) return;
  star->gameObject().SetActive(true);
  eng::Tweens::Kill(star->transform());
  star->anchoredPosition = vec2(from);
  Flight f;
  f.star = star;
  f.path = path;
  f.p0 = from;
  // 0, +1, -1, +2, -2, ... steps to the side.
  const int side = (nth + 1) / 2 * (nth % 2 == 1 ? 1 : -1);
  f.fan = kFanStep * static_cast<float>(side);
  eng::Transform& t = star->transform();
  switch (path) {
    case Path::Long:
      t.SetLocalScale(vec3(kLongStartScale));
      eng::Tweens::Scale(t, kLongEndScale, kLongTime).SetUnscaled();
      f.duration = kLongTime;
      f.p1 = CanvasPoint(RectStart) + kLongBend + f.fan;
      f.p2 = CanvasPoint(RectTo);
      break;
    case Path::Short: {
      t.SetLocalScale(vec3(0.f));
      eng::Tweens::Scale(t, 2.5f, kShortGrow).SetUnscaled();
      auto seq = eng::Tweens::NewSequence();
      seq.AppendInterval(kShortWait);
      seq.Append(eng::Tweens::Scale(t, 3.f, 0.2f));
      seq.Append(eng::Tweens::Scale(t, 1.f, 0.2f));
      seq.SetUnscaled();
      f.wait = kShortWait;
      f.duration = kShortTime;
      f.p2 = CanvasPoint(RectTo);
      f.p1 = {f.p0.x + 0.8f * (f.p2.x - f.p0.x), f.p0.y + 0.2f * (f.p2.y - f.p0.y), f.p2.z};
      break;
    }
    case Path::Clear:
      Sfx::Play(kClearStarSound, 1.f);
      t.SetLocalScale(vec3(kClearScale));
      eng::Tweens::Scale(t, 1.f, kClearTime).SetUnscaled();
      f.duration = kClearTime;
      f.p0 = CanvasPoint(RectStart01) + f.fan * kClearStartFan;
      f.p1 = f.p0 + kClearBend + f.fan;
      f.p2 = CanvasPoint(RectTo);
      star->anchoredPosition = vec2(f.p0);
      break;
  }
  _flights.push_back(f);
}

void StateGame::Land(Flight& f) {
  if (RectTo) {
    // Finishes a punch still running so the icon is back at its normal scale; otherwise stars
    // landing close together would start a punch from a distorted size.
    eng::Tweens::Complete(RectTo->transform());
    eng::Tweens::PunchScale(RectTo->transform(), vec3(0.f, 0.1f, 0.f), 0.1f, 10, 1.f).SetUnscaled();
  }
  // Counted on landing, not at launch, so during a flight StarCount trails the stars already
  // earned by starsInFlight().
  ++StarCount;
  WonStars::Update(StarCount);  // after a win, the owed stars follow the counter
  UpdateStarQuanlityText();
  eng::Tweens::Kill(f.star->transform());
  // Returns the star to the pool, since TakeStar looks for inactive ones.
  f.star->gameObject().SetActive(false);
}

void StateGame::OnMatch(glm::vec3 pos, int) {
  GameManager* gm = GameManager::I();
  const int level = gm ? gm->CurrentLevelIndex() : 0;
  const vec3 from = ToCanvas(pos);
  if (level < kComboFromLevelIndex) {
    LaunchStar(Path::Short, from);
    return;
  }
  ComboBar* combo = ComboBar::I();
  const int c = combo ? combo->ComboIndex() : 1;
  const int n = std::max(c, 2) - 1;
  LaunchStar(Path::Long, from);
  for (int k = 1; k < n; ++k) {
    eng::Tweens::DelayedCall(0.5f * static_cast<float>(k) / static_cast<float>(c),
                             [ref = eng::WeakRef<StateGame>(this), from, k] {
                               if (StateGame* s = ref.get()) s->LaunchStar(Path::Long, from, k);
                             },
                             true);
  }
}

void StateGame::AddStarOnClear() { LaunchStar(Path::Clear, vec3(0.f), _clearStars++ % 5); }

void StateGame::OnUsePreboosterTime() {
  // Without an image to animate, the time is granted at once. Otherwise it is added when the
  // flight ends.
  if (!PreboosterTimeImage) {
    if (ClockController* clock = ClockController::I()) clock->AddTime(GameManager::kExtraTimeSeconds);
    return;
  }
  eng::RectTransform& img = *PreboosterTimeImage;
  img.gameObject().SetActive(true);
  img.anchoredPosition = {0.f, -714.f};
  eng::Transform& t = img.transform();
  t.SetLocalScale(vec3(0.f));
  eng::Canvas& canvas = scene().Service<eng::Canvas>();
  // The layout has to be brought up to date here, because localPosition is read next and must
  // reflect the anchoredPosition just set.
  canvas.ForceLayout();
  // The path runs in the image's parent space: canvas points of the root (whole screen).
  const vec3 start = t.localPosition();
  // Canvas points are measured from a corner but local positions from the root's centre, so half
  // the canvas size is taken off. On a 1000 by 2000 canvas, (500, 2000) becomes (0, 1000). The
  // image's own z is kept.
  auto toLocal = [&](const eng::RectTransform* rt) {
    const vec2 c = rt ? rt->canvasCenter() : vec2(0.f);
    const vec2 rootCentre = canvas.size() * 0.5f;
    return vec3(c - rootCentre, start.z);
  };
  const vec3 path[] = {start, toLocal(MagicPos), toLocal(Clock)};
  auto seq = eng::Tweens::NewSequence();
  seq.Append(eng::Tweens::Scale(t, 5.f, 0.3f).SetEase(eng::Ease::OutBack));
  seq.Append(eng::Tweens::Scale(t, 1.f, 0.5f).SetEase(eng::Ease::InSine));
  // Join runs the path alongside the shrink before it, so the whole sequence takes 0.3 + 0.5 = 0.8
  // s.
  seq.Join(eng::Tweens::LocalPath(t, path, 0.5f).SetEase(eng::Ease::InSine));
  seq.OnComplete([ref = eng::WeakRef<StateGame>(this)] {
    // If the screen is gone by now, the callback ends here and no time is added.
    StateGame* s = ref.get();
    if (!s) return;
    Sfx::Play(kExtraTimeSound, 1.f);
    if (ClockController* clock = ClockController::I()) clock->AddTime(GameManager::kExtraTimeSeconds);
    if (s->Clock) eng::Tweens::PunchScale(s->Clock->transform(), vec3(0.2f), 0.3f, 10, 1.f);
    if (s->PreboosterTimeImage) s->PreboosterTimeImage->gameObject().SetActive(false);
  });
}

}  // namespace tt
