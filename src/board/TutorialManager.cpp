/*
 * Builds the tutorial's panels, hands and dimmer hidden, then runs two separate guides over them.
 * In the first level StartTutorial arms step 1, PlayAnimHand projects the chosen object's world
 * position onto the canvas and pulses the hand there, and OnMatch moves to step 2 and plays the
 * compliment. For the boosters, CheckAndShowBoosterTut picks a spotlight by level, and Spotlight
 * and Lowlight move one button above the dimmer and back by sibling order. Tweens outlive the call
 * that starts them, so an animation that restarts first kills those still running on its object.
 */
#include "board/TutorialManager.h"

#include <algorithm>

#include "audio/Sfx.h"
#include "audio/SoundNames.h"
#include "board/BoosterButton.h"
#include "board/BoxManager.h"
#include "board/DragableObject.h"
#include "board/GameLogicController.h"
#include "board/LevelController.h"
#include "board/ParticleHighlight.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "persistence/GameData.h"
#include "board/LevelScreens.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

using glm::vec2;

constexpr float kHandSize = 150.f;
// The icon's fingertip, as a fraction of its box: the hand's pivot, so the tip sits on the target.
constexpr vec2 kFingertip{0.42f, 0.93f};
// Booster hands stand beside their buttons (button centre 105 from the edge, radius 75).
constexpr float kBoosterHandX = 265.f;
const vec2 kBubbleSize{540.f, 110.f};

// The screen's own camera wins, then the level controller's, then the scene's main one. The result
// can still be null, so callers test it.
eng::Camera* LevelCamera(const InLevelScreen* game) {
  if (game && game->CameraMain) return game->CameraMain;
  if (LevelController* lc = LevelController::I())
    if (eng::Camera* cam = lc->CameraMain()) return cam;
  return eng::Camera::main();
}

// A white pointing hand with a soft shadow, so it reads on the light board.
eng::RectTransform& Hand(eng::Scene& scene, eng::Transform& parent, std::string_view name, vec2 anchor, vec2 pivot,
                         float rotation, eng::Image** image) {
  auto& rt = UiKit::Rect(scene, name, &parent, anchor, pivot, {0, 0}, {kHandSize, kHandSize});
  rt.transform().SetLocalEulerAngles({0.f, 0.f, rotation});
  // The shadow is created before the white icon so that it draws beneath it. Neither takes
  // raycasts, so a tap on the hand reaches what it points at.
  UiKit::Icon(scene, rt.transform(), "hand-pointer", UiKit::Hex(0x1A237E, 0.35f), {7, -7}, kHandSize).raycastTarget =
      false;
  eng::Image& img = UiKit::Icon(scene, rt.transform(), "hand-pointer", UiKit::kWhite, {0, 0}, kHandSize);
  img.raycastTarget = false;
  if (image) *image = &img;
  rt.gameObject().SetActive(false);
  return rt;
}

eng::RectTransform& Bubble(eng::Scene& scene, eng::Transform& parent, std::string_view name, vec2 pivot,
                           const std::string& text) {
  auto& rt = UiKit::Rect(scene, name, &parent, {0.5f, 0.5f}, pivot, {0, 0}, kBubbleSize);
  UiKit::Panel(rt, UiKit::kWhite, 36.f, 5.f, UiKit::kAmber).raycastTarget = false;
  // The label is 30 by 10 smaller than the bubble, 510 by 100, which keeps the text off the
  // border.
  UiKit::Label(scene, rt.transform(), "Text", text, 36, UiKit::kInk, {0, 0}, kBubbleSize - vec2(30.f, 10.f))
      .raycastTarget = false;
  rt.gameObject().SetActive(false);
  return rt;
}

}  // namespace

// ---- building

TutorialManager& TutorialManager::Build(eng::Scene& scene, InLevelScreen& game) {
  ParticleHighlight::Build(scene);
  auto& tut = scene.CreateGameObject("TutorialManager").AddComponent<TutorialManager>();
  // Set before Start runs, so Start keeps this screen instead of looking one up.
  tut._stateGame = &game;
  eng::Transform& root = game.ScreenObject().transform();
  // Over the board and the screen's bars, under the flying stars.
  auto& layer = UiKit::Rect(scene, "Tutorial", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  layer.Stretch();
  // Taking the stars' index pushes them one place later, so they draw over the tutorial. Without a
  // "Stars" child the layer stays where it was added.
  if (eng::Transform* stars = root.Find("Stars")) layer.transform().SetSiblingIndex(stars->GetSiblingIndex());

  // The instruction line, under the top bar (the tutorial level has no clock there).
  auto& panel = UiKit::Rect(scene, "InstructionPanel", &layer.transform(), {0.5f, 1.f}, {0.5f, 0.5f}, {0, -330},
                            {900, 130});
  auto& lineRt = UiKit::Rect(scene, "Instruction", &panel.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 130});
  UiKit::Panel(lineRt, UiKit::Hex(0xFFFFFF, 0.94f), 65.f, 6.f, UiKit::kViolet).raycastTarget = false;
  tut.TextTutInstruction =
      &UiKit::Label(scene, lineRt.transform(), "Text", tut.TutInstructionContent1, 46, UiKit::kInk, {0, 0}, {840, 110});
  tut.TextTutInstruction->raycastTarget = false;
  tut.TutInstruction = &lineRt.gameObject().AddComponent<eng::CanvasGroup>();
  tut.TutInstruction->blocksRaycasts = tut.TutInstruction->interactable = false;
  // The panel is switched off, not the line inside it: ShowTutAnimation1 and ResetTut toggle this
  // parent, while the line's CanvasGroup does the fading.
  panel.gameObject().SetActive(false);

  // The compliment: a gold ribbon with stars, over the upper board.
  auto& comp = UiKit::Rect(scene, "Compliment", &layer.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 420}, {640, 190});
  UiKit::Panel(comp, UiKit::kGold, 95.f, 8.f, UiKit::kWhite).raycastTarget = false;
  UiKit::Label(scene, comp.transform(), "Text", "Great!", 96, UiKit::kWhite, {0, 4}, {460, 150}).raycastTarget = false;
  for (int side = -1; side <= 1; side += 2)
    UiKit::Icon(scene, comp.transform(), "star", UiKit::kWhite, {side * 250.f, 6.f}, 84).raycastTarget = false;
  tut.Compliment = &comp.gameObject().AddComponent<eng::CanvasGroup>();
  tut.Compliment->blocksRaycasts = tut.Compliment->interactable = false;
  comp.gameObject().SetActive(false);

  // The first level's hand: centre-anchored, placed in the screen's canvas coordinates.
  tut.HandTransform = &Hand(scene, layer.transform(), "Hand", {0.5f, 0.5f}, kFingertip, 0.f, &tut.HandImage);

  // The booster spotlights: a dimmer inside the booster row (third child, so a button moved
  // after it draws above it), and for each booster a hand pointing sideways at it and a bubble.
  if (game.BoosterRow) {
    // The dimmer has to be a sibling of the buttons for the draw order to work, so its size is set
    // far beyond the row to cover the screen from there. Without a row it stays null, which
    // Spotlight and Lowlight accept.
    auto& dim = UiKit::Rect(scene, "BoosterTutDimmer", &game.BoosterRow->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                            {0, 0}, {8000, 8000});
    UiKit::Panel(dim, UiKit::Hex(0x120C2E, 0.78f), 0.f).raycastTarget = true;  // the board and the other buttons wait under it
    tut.BoosterTutCanvasgroup = &dim.gameObject().AddComponent<eng::CanvasGroup>();
    dim.transform().SetSiblingIndex(kSpotlightSibling);
    dim.gameObject().SetActive(false);
  }
  tut.TutHandHint = &Hand(scene, layer.transform(), "HandHint", {0.f, 0.5f}, {0.5f, 0.5f}, 90.f, nullptr);
  // Measured from the left edge: the button ends at 105 + 75 = 180, and the 150 wide hand centred
  // at 265 begins at 190, leaving 10 units between them. The freeze hand mirrors this from the
  // right edge.
  tut.TutHandHint->anchoredPosition = {kBoosterHandX, 0.f};
  tut.TutHandFreeze = &Hand(scene, layer.transform(), "HandFreeze", {1.f, 0.5f}, {0.5f, 0.5f}, -90.f, nullptr);
  tut.TutHandFreeze->anchoredPosition = {-kBoosterHandX, 0.f};
  tut.TutHintInstruction = &Bubble(scene, layer.transform(), "HintInstruction", {0.f, 0.f}, "Tap Hint to find a match!");
  tut.TutFreezeInstruction =
      &Bubble(scene, layer.transform(), "FreezeInstruction", {1.f, 0.f}, "Tap Freeze to stop the clock!");
  return tut;
}

void TutorialManager::Start() {
  if (!_stateGame) _stateGame = LevelScreens::Level();
  SetBasePositions();
}

// Finds the resting places of both booster hands: x comes from Build, y from projecting the
// booster row's world position. It needs a camera and a laid-out screen, and returns without
// effect until both exist.
void TutorialManager::SetBasePositions() {
  if (!_stateGame) return;
  _stateGameRectTransform = eng::RectTransform::Of(_stateGame->ScreenObject());
  eng::Camera* cam = LevelCamera(_stateGame);
  if (!_stateGameRectTransform || !cam || _stateGameRectTransform->size().y <= 0.f) return;  // not laid out yet
  const float y = WorldToCanvasPosition(*_stateGameRectTransform, *cam, _stateGame->worldTransformBooster).y;
  if (TutHandHint) {
    TutHandHint->anchoredPosition.y = y;
    // 265 - 10 = 255 for the hint hand; the freeze hand gets -265 + 10 = -255, so each starts 10
    // units nearer its button.
    tempAnchoredPosHint = TutHandHint->anchoredPosition - vec2(kBaseShift, 0.f);
  }
  if (TutHandFreeze) {
    TutHandFreeze->anchoredPosition.y = y;
    tempAnchoredPosFreeze = TutHandFreeze->anchoredPosition + vec2(kBaseShift, 0.f);
  }
  // Set only once the positions were really computed, so a spotlight that comes after an early,
  // failed attempt tries again.
  _basesSet = true;
}

glm::vec2 TutorialManager::WorldToCanvasPosition(const eng::RectTransform& canvas, const eng::Camera& camera,
                                                 glm::vec3 world) {
  // The engine's viewport runs top to bottom; the canvas bottom to top.
  const glm::vec3 v = camera.WorldToViewportPoint(world);
  const vec2 up{v.x, 1.f - v.y};
  const vec2 size = canvas.size();
  const vec2 pivot = canvas.pivot;
  // On a 1080 by 1920 canvas with a centred pivot, the viewport point (0.75, 0.25) becomes up =
  // (0.75, 0.75) and then (810 - 540, 1440 - 960) = (270, 480).
  return {up.x * size.x - size.x * pivot.x, up.y * size.y - size.y * pivot.y};
}

// ---- the first level

void TutorialManager::ResetTut() {
  if (TutInstruction) {
    eng::Tweens::Kill(TutInstruction->gameObject());
    if (eng::Transform* panel = TutInstruction->transform().parent()) panel->gameObject().SetActive(false);
  }
  // The sequence must go too: its later steps would otherwise play sounds and fade the instruction
  // back in after the reset.
  tutSequence.Kill();
  if (Compliment) {
    eng::Tweens::Kill(Compliment->gameObject());
    Compliment->gameObject().SetActive(false);
  }
}

void TutorialManager::StartTutorial() {
  // PlayAnimHand needs both values, so the hand stays away until this has run.
  isStartTutorial = true;
  tutorialIndex = 1;
}

void TutorialManager::ShowTutAnimation1() {
  if (!TutInstruction) return;
  if (eng::Transform* panel = TutInstruction->transform().parent()) panel->gameObject().SetActive(true);
  // A fade still running from an earlier call would fight the new one over alpha, so it is killed
  // before alpha is set to 0.
  eng::Tweens::Kill(TutInstruction->gameObject());
  TutInstruction->alpha = 0.f;
  if (TextTutInstruction) TextTutInstruction->SetText(TutInstructionContent1);
  eng::UiTweens::Fade(*TutInstruction, 1.f, kFade);
  Sfx::Play(SoundNames::kTutorialCorrect, 1.f);
}

void TutorialManager::ShowTutAnimation2() {
  if (!Compliment || !TutInstruction) return;
  Compliment->gameObject().SetActive(true);
  Compliment->alpha = 0.f;
  Compliment->transform().SetLocalScale(glm::vec3(0.f));
  tutSequence.Kill();
  eng::Tweens::Kill(TutInstruction->gameObject());
  eng::Tweens::Kill(Compliment->gameObject());
  eng::Transform& ct = Compliment->transform();
  // The instruction fades out (0.3 s), the compliment fades in while growing to 1.2 (0.3 s),
  // shrinks to 0.9 (0.2 s), returns to 1 (0.1 s), holds (1 s) and fades out (0.3 s). The text
  // therefore changes 2.2 s in, while it is invisible, and is back at full alpha at 2.5 s.
  tutSequence = eng::Tweens::NewSequence();
  tutSequence.Append(eng::UiTweens::Fade(*TutInstruction, 0.f, kFade))
      .AppendCallback([] { Sfx::Play(SoundNames::kTutorialBonus, 1.f); })
      .Append(eng::UiTweens::Fade(*Compliment, 1.f, kFade))
      .Join(eng::Tweens::Scale(ct, kComplimentGrow, kComplimentGrowTime))
      .Append(eng::Tweens::Scale(ct, kComplimentSettle, kComplimentSettleTime))
      .Append(eng::Tweens::Scale(ct, 1.f, kComplimentBackTime))
      .AppendInterval(kComplimentHold)
      .Append(eng::UiTweens::Fade(*Compliment, 0.f, kFade))
      .AppendCallback([ref = eng::WeakRef<TutorialManager>(this)] {
        // This runs seconds after the call, when the component may be gone, hence the weak
        // reference.
        TutorialManager* self = ref.get();
        if (!self) return;
        Sfx::Play(SoundNames::kTutorialCorrect, 1.f);
        if (self->TextTutInstruction) self->TextTutInstruction->SetText(self->TutInstructionContent2);
      })
      .Append(eng::UiTweens::Fade(*TutInstruction, 1.f, kFade))
      .SetTarget(*this);
}

DragableObject* TutorialManager::ChooseHandTarget() {
  GameLogicController* board = GameLogicController::I();
  if (!board) return nullptr;
  const std::vector<DragableObject*> empty;
  BoxManager* box = BoxManager::I();
  const std::vector<DragableObject*>& tray = box ? box->Blocks() : empty;
  const std::vector<DragableObject*>& onBoard = board->DragableObjects();
  auto inTray = [&](const DragableObject* o) { return std::find(tray.begin(), tray.end(), o) != tray.end(); };
  // -1 means no kind chosen yet, so the rules below rely on Index() not being negative.
  int kind = -1;
  // a. the first tray object whose kind has exactly two in the tray
  for (const DragableObject* o : tray) {
    const auto n = std::count_if(tray.begin(), tray.end(), [&](const DragableObject* t) { return t->Index() == o->Index(); });
    // Two of a kind need just one more for a match. A tray of kinds 3, 5, 5 gives 5, while 3, 5
    // has no pair and falls through to rule b, giving 3.
    if (n == 2) {
      kind = o->Index();
      break;
    }
  }
  // b. the first tray object's kind; c. the first board object's kind
  if (kind < 0 && !tray.empty()) kind = tray.front()->Index();
  if (kind < 0 && !onBoard.empty()) kind = onBoard.front()->Index();
  if (kind < 0) return nullptr;
  // Objects already in the tray are skipped, since the player cannot be asked to tap them again.
  // If no other object of the kind is left, the answer is null; another kind is not tried.
  for (DragableObject* o : onBoard)
    if (o->Index() == kind && !inTray(o)) return o;
  return nullptr;
}

void TutorialManager::PlayAnimHand() {
  // Guidance belongs to step 1 alone. At step 0 or 2 the call returns before touching the hand, so
  // callers need not check the step themselves.
  if (!isStartTutorial || tutorialIndex != 1) return;
  DragableObject* target = ChooseHandTarget();
  if (!target || !HandTransform) return;
  _sequence.Kill();
  _sequence = eng::Tweens::NewSequence();
  _handTarget = target;
  HandTransform->gameObject().SetActive(true);
  const glm::vec3 at = target->transform().position();
  if (ParticleHighlight* hl = ParticleHighlight::I()) {
    hl->Show();
    hl->SetPosition({at.x, kHighlightHeight, at.z});
  }
  eng::Transform& hand = HandTransform->transform();
  eng::Tweens::Kill(hand);
  if (HandImage) HandImage->color.a = 1.f;
  // The killed pulse may have stopped at any scale between 0.9 and 1; the new loop, 0.6 s long,
  // has to start from full size.
  hand.SetLocalScale(glm::vec3(1.f));
  // Start may not have found the rectangle yet, so it is looked up here when still missing.
  if (!_stateGameRectTransform && _stateGame) _stateGameRectTransform = eng::RectTransform::Of(_stateGame->ScreenObject());
  // The hand is anchored to the centre while the projected point is measured from the canvas's
  // pivot, so the two agree only when that pivot is centred.
  if (eng::Camera* cam = LevelCamera(_stateGame); cam && _stateGameRectTransform)
    HandTransform->anchoredPosition = WorldToCanvasPosition(*_stateGameRectTransform, *cam, at);
  _sequence.Append(eng::Tweens::Scale(hand, kHandPulseScale, kHandPulseTime))
      .Append(eng::Tweens::Scale(hand, 1.f, kHandPulseTime))
      .SetLoops(-1)
      .SetTarget(hand);
}

void TutorialManager::StopDelayAnimationHand() {
  _sequence.Kill();
  _handTarget = nullptr;
  if (HandTransform) HandTransform->gameObject().SetActive(false);
  if (ParticleHighlight* hl = ParticleHighlight::I()) hl->Hide();
  // Also cancels the tween registered under the board's delay id, which this class does not start
  // itself.
  eng::Tweens::Kill(eng::TweenId(GameLogicController::kTutorialHandDelayId));
}

void TutorialManager::OnMatch() {
  LevelController* lc = LevelController::I();
  if (lc && lc->CurrentLevelIndex() == 0 && tutorialIndex == 1) {
    // The step advances before the animation starts, so later matches fail the test above and the
    // compliment plays once per StartTutorial.
    tutorialIndex = 2;
    ShowTutAnimation2();
  }
  PlayAnimHand();
}

void TutorialManager::EndTut() {
  if (!TutInstruction) return;
  // The panel stays active at alpha 0 afterwards; ResetTut is what switches it off.
  eng::UiTweens::Fade(*TutInstruction, 0.f, kFade);
}

DragableObject* TutorialManager::HandTarget() const {
  if (!HandTransform || !HandTransform->gameObject().activeSelf() || !_handTarget) return nullptr;
  // Pooled objects are never destroyed while the scene lives; a returned one is inactive.
  return _handTarget->gameObject().activeInHierarchy() ? _handTarget : nullptr;
}

// ---- the booster spotlights

void TutorialManager::CheckAndShowBoosterTut() {
  // The two levels differ, so at most one spotlight starts per call, and none once that level's
  // booster has been used.
  const int level = GameData::GetCurrentLevel();
  if (level == kFreezeTutorialLevelIndex && !GameData::UsedToUseFreeze())
    HighlightFreeze();
  else if (level == kHintTutorialLevelIndex && !GameData::UsedToUseHint())
    HighLightHint();
}

void TutorialManager::Spotlight(eng::GameObject* button, eng::RectTransform* hand, eng::RectTransform* bubble,
                                glm::vec2 base, glm::vec2 bubbleOffset, float nudge) {
  // Raised even when the button, hand or bubble is missing. Lowlight does not lower it; that takes
  // SetIsTutorialBooster(false).
  _isTutorialBooster = true;
  // The row starts as hint 0, freeze 1, dimmer 2. Moving hint to 2 gives freeze 0, dimmer 1, hint
  // 2, so only the spotlighted button draws above the dimmer.
  if (button) button->transform().SetSiblingIndex(kSpotlightSibling);
  if (bubble) bubble->gameObject().SetActive(true);
  if (BoosterTutCanvasgroup) {
    BoosterTutCanvasgroup->gameObject().SetActive(true);
    eng::Tweens::Kill(BoosterTutCanvasgroup->gameObject());
    BoosterTutCanvasgroup->alpha = 0.f;
    eng::UiTweens::Fade(*BoosterTutCanvasgroup, 1.f, kDimmerFade).SetUnscaled();
  }
  if (bubble && hand) {
    // The bubble takes the hand's anchors so that base, measured from the hand's screen edge,
    // means the same place for both. For hint the bubble's lower left corner lands at x = 255 - 30
    // = 225.
    bubble->anchorMin = hand->anchorMin;
    bubble->anchorMax = hand->anchorMax;
    bubble->anchoredPosition = base + bubbleOffset;
  }
  if (!hand) return;
  hand->gameObject().SetActive(true);
  hand->anchoredPosition = base;
  eng::Tweens::Kill(hand->gameObject());
  // Yoyo swings the hand between base and base plus nudge, 255 and 205 for hint. Unscaled time
  // keeps it moving even if the time scale is zero.
  eng::UiTweens::AnchorPos(*hand, base + vec2(nudge, 0.f), kBoosterHandTime)
      .SetLoops(-1, eng::LoopType::Yoyo)
      .SetUnscaled();
}

void TutorialManager::Lowlight(eng::GameObject* button, int sibling, eng::RectTransform* hand,
                               eng::RectTransform* bubble) {
  // Each button returns to its own index, which puts the dimmer back at 2, the order that the next
  // Spotlight counts on.
  if (button) button->transform().SetSiblingIndex(sibling);
  if (BoosterTutCanvasgroup) {
    eng::Tweens::Kill(BoosterTutCanvasgroup->gameObject());
    BoosterTutCanvasgroup->gameObject().SetActive(false);
  }
  if (hand) {
    // The swing loops forever, so it has to be killed explicitly before the hand is hidden.
    eng::Tweens::Kill(hand->gameObject());
    hand->gameObject().SetActive(false);
  }
  if (bubble) bubble->gameObject().SetActive(false);
}

void TutorialManager::HighLightHint() {
  if (!_basesSet) SetBasePositions();
  eng::GameObject* button = _stateGame && _stateGame->ButtonHint ? &_stateGame->ButtonHint->gameObject() : nullptr;
  // The nudge is negative because the hint button lies to the left of its hand; the freeze button
  // lies to the right, so its nudge is positive.
  Spotlight(button, TutHandHint, TutHintInstruction, tempAnchoredPosHint, kHintBubbleOffset, -kBoosterHandNudge);
}

void TutorialManager::HighlightFreeze() {
  if (!_basesSet) SetBasePositions();
  eng::GameObject* button =
      _stateGame && _stateGame->ButtonFreeze ? &_stateGame->ButtonFreeze->gameObject() : nullptr;
  Spotlight(button, TutHandFreeze, TutFreezeInstruction, tempAnchoredPosFreeze, kFreezeBubbleOffset,
            kBoosterHandNudge);
}

void TutorialManager::LowLightHint() {
  eng::GameObject* button = _stateGame && _stateGame->ButtonHint ? &_stateGame->ButtonHint->gameObject() : nullptr;
  Lowlight(button, kHintSibling, TutHandHint, TutHintInstruction);
}

void TutorialManager::LowLightFreeze() {
  eng::GameObject* button =
      _stateGame && _stateGame->ButtonFreeze ? &_stateGame->ButtonFreeze->gameObject() : nullptr;
  Lowlight(button, kFreezeSibling, TutHandFreeze, TutFreezeInstruction);
}

}  // namespace tt
