/*
 * Runs a level's countdown: time drains frame by frame, is shown as text and as a fill, and ends
 * in the time-up popup or, after a clear, is turned into stars. Init starts a round behind a short
 * hold, and _Update then does the counting unless the game pause, that hold, a time addition or a
 * freeze stops it. Those holds are flags shared by the methods, and tween callbacks clear them
 * later through weak references, since the clock may be gone by then.
 */
#include "board/ClockController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/Sfx.h"
#include "board/ComboBar.h"
#include "board/GameLogicController.h"
#include "board/GameManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "persistence/SaveLoadManager.h"
#include "common/ScreenNames.h"
#include "board/LevelScreens.h"

namespace tt {

// Fractions are cut off, so 5.9 gives "00:05" and anything under one second already reads "00:00".
// Minutes wrap at an hour: 3725 s is 62 min 5 s and shows "02:05".
std::string ClockController::Format(float seconds) {
  const long total = static_cast<long>(std::max(0.f, seconds));
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld", (total / 60) % 60, total % 60);
  return buf;
}

void ClockController::ShowTime() {
  _shown = Format(remainTime);
  if (TimeText) TimeText->SetText(_shown);
  if (TimeFill) TimeFill->fillAmount = maxTime > 0.f ? std::clamp(remainTime / maxTime, 0.f, 1.f) : 0.f;
}

// The running fade is killed first, or its next step would write the alpha again.
void ClockController::HideFrostNow() {
  for (eng::Image* img : FreezeImages) {
    if (!img) continue;
    eng::Tweens::Kill(img->gameObject());
    img->color.a = 0.f;
  }
}

void ClockController::Init(float current, float max) {
  isFreeze = false;
  HideFrostNow();
  if (InLevelScreen* screen = LevelScreens::Level()) screen->UpdateBoosterUI();
  remainTime = current;
  maxTime = max;
  isAnimating = true;
  isTimeUp = false;
  ShowTime();
  // A hold left from an earlier Init would otherwise end this one too soon.
  eng::Tweens::Kill(eng::TweenId(kStartHoldId));
  eng::Tweens::DelayedCall(kStartHold, [self = eng::WeakRef<ClockController>(this)] {
    if (ClockController* c = self.get()) c->isAnimating = false;
  }, true, eng::TweenId(kStartHoldId));
}

void ClockController::_Update(float deltaTime) {
  if (eng::Audio::paused() || isAddingTime || isAnimating) return;
  if (isFreeze) {
    freezeTimeCounter += deltaTime;
    if (freezeTimeCounter > kFreezeSeconds && !_thawing) EndFreeze();
    return;
  }
  const std::string before = _shown;
  // Clamping gives an exact zero, which the equality test below relies on.
  remainTime = std::max(remainTime - deltaTime, 0.f);
  ShowTime();
  // One tick as the display turns to each of 00:05 ... 00:01; turning to 00:00 is the time-up.
  if (_shown != before && remainTime >= 1.f && remainTime < kTickBelow) Sfx::Play(kTickSound, 1.f);
  // While OnTimeUp returns early for an empty board, isTimeUp stays false and this asks again on
  // each counted frame.
  if (remainTime == 0.f && !isTimeUp) OnTimeUp();
}

void ClockController::OnTimeUp() {
  // A board left empty is a cleared level once its last three merge, never a continue offer:
  // the clock holds at zero until the win (the last taps came in its final moments).
  if (GameLogicController* board = GameLogicController::I(); board && board->DragableObjects().empty()) return;
  isTimeUp = true;
  // Set ahead of the popup and GameManager's OnTimeUp, so the flag is in place when either runs.
  if (GameManager* gm = GameManager::I()) gm->timeUpIsTimeOut = true;
  if (SaveLoadManager* saves = SaveLoadManager::I()) saves->ClearSaveGame();
  LevelScreens::OpenPopup(ScreenNames::TimeUp);
  if (GameManager* gm = GameManager::I()) gm->OnTimeUp();
  ComboBar::PauseComboBar();
}

void ClockController::StartFreeze() {
  isFreeze = true;
  _thawing = false;
  if (Freeze) Freeze->interactable = false;
  Sfx::Play(kFreezeSound, kFreezeVolume);
  for (eng::Image* img : FreezeImages) {
    if (!img) continue;
    img->gameObject().SetActive(true);
    img->color.a = 0.f;
    eng::Tweens::Kill(img->gameObject());
    eng::UiTweens::Fade(*img, FrostAlpha(*img), fadeDuration);
  }
  freezeTimeCounter = 0.f;
}

// The authored alpha is saved before it is zeroed, because StartFreeze fades back up to it.
void ClockController::AddFreezeImage(eng::Image& image) {
  _frostAlpha.emplace_back(&image, image.color.a);
  image.color.a = 0.f;
  FreezeImages.push_back(&image);
}

// An image that did not come through AddFreezeImage fades to full opacity.
float ClockController::FrostAlpha(const eng::Image& image) const {
  for (const auto& [img, alpha] : _frostAlpha)
    if (img == &image) return alpha;
  return 1.f;
}

// isFreeze stays true until the fade-out completes, so the clock stands still for kFreezeSeconds
// plus fadeDuration. _thawing keeps _Update from starting the thaw again meanwhile.
void ClockController::EndFreeze() {
  _thawing = true;
  if (FreezeImages.empty()) {
    _thawing = false;
    isFreeze = false;
    if (InLevelScreen* screen = LevelScreens::Level()) screen->UpdateBoosterUI();
    return;
  }
  bool first = true;
  for (eng::Image* img : FreezeImages) {
    if (!img) continue;
    eng::Tweens::Kill(img->gameObject());
    auto t = eng::UiTweens::Fade(*img, 0.f, fadeDuration);
    const bool isFirst = first;
    first = false;
    // Every image switches itself off, but only the first one's completion restarts the clock and
    // refreshes the boosters.
    t.OnComplete([self = eng::WeakRef<ClockController>(this), ref = eng::WeakRef<eng::Image>(img), isFirst] {
      if (eng::Image* i = ref.get()) i->gameObject().SetActive(false);
      ClockController* c = self.get();
      if (!c || !isFirst) return;
      c->isFreeze = false;
      c->_thawing = false;
      if (InLevelScreen* screen = LevelScreens::Level()) screen->UpdateBoosterUI();
    });
  }
}

// Stops the countdown ahead of AddTime, which does not set the flag itself; only the end of its
// tween clears it.
void ClockController::PrepareAddTime() { isAddingTime = true; }

void ClockController::AddTime(float amount) {
  const float from = remainTime;
  // The total being counted up to, for example 12 + 60 = 72; -1 means no addition is running.
  _addingTo = from + amount;
  eng::Tweens::Float(from, from + amount, kAddTimeDuration, [self = eng::WeakRef<ClockController>(this)](float v) {
    if (ClockController* c = self.get()) {
      c->remainTime = v;
      c->ShowTime();
    }
  }).SetTarget(*this).OnComplete([self = eng::WeakRef<ClockController>(this)] {
    if (ClockController* c = self.get()) {
      c->isAddingTime = false;
      c->_addingTo = -1.f;
    }
  });
}

void ClockController::_Reset() {
  remainTime = 0.f;
  ShowTime();
}

void ClockController::OnClear() { StartRoutine(IAddStar()); }

// Drains the remaining time in steps of kStarStep, once running effects have finished.
eng::Routine ClockController::IAddStar() {
  co_await eng::WaitUntil([] {
    GameManager* gm = GameManager::I();
    return !gm || gm->numPlayingEffect <= 0;
  });
  isFreeze = false;
  for (eng::Image* img : FreezeImages) {
    if (!img) continue;
    eng::Tweens::Kill(img->gameObject());
    img->color.a = 0.f;
    img->gameObject().SetActive(false);
  }
  GameManager* gm = GameManager::I();
  if (gm && gm->CurrentLevelIndex() != 0) co_await eng::WaitRealtime(kStarsStartWait);
  float c = 0.f;
  while (remainTime > 0.f) {
    // The last step stops at zero: the clock never shows (or reports) negative time.
    remainTime = std::max(remainTime - kStarStep, 0.f);
    c += kStarStep;
    ShowTime();
    // The last, partial stretch earns a star too: time for two and a half stretches gives three.
    if (c >= kStepsPerStar || remainTime <= 0.f) {
      c = 0.f;
      if (InLevelScreen* screen = LevelScreens::Level()) screen->AddStarOnClear();
    }
    co_await eng::WaitRealtime(kStarStepWait);
  }
  remainTime = 0.f;
  ShowTime();
  co_await eng::WaitRealtime(kAfterStarsWait);
  // Looked up again because the manager may have gone during the waits.
  if ((gm = GameManager::I())) gm->AfterClockAddStar();
}

}  // namespace tt
