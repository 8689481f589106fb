#pragma once
// TutorialManager: the guided first level and the two booster spotlights.
//
// First level (level index 0): after the fixed layout, a white hand pulses over the object to
// tap next (with the glow of ParticleHighlight under it) and an instruction line fades in;
// the first match brings a compliment and the second instruction; the cleared board fades
// the instruction out. Booster spotlights: 0.3 s after a level's spawn, level index 9 (freeze
// not yet used in its spotlight) or level index 4 (hint not yet used) dims the screen behind
// that booster button, with a hand nudging towards it and a bubble, and the level controller
// holds play until the player uses the booster.
//
//   TutorialManager& tut = TutorialManager::Build(scene, stateGame);  // hands, panels, dimmer
//   TutorialManager::I()->ResetTut();                 // in-level screen, each level start
//   TutorialManager::I()->PlayAnimHand();             // the board, on each release and match
//   if (TutorialManager::I()->IsTutorialBooster()) ...  // the level controller holds play
//
// The board reaches it through BoardHooks (filled by the level controller), never directly.
// Not here: what a press or a booster does; the profile's tutorial flags live in GameData.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Singleton.h"
#include "engine/tween/Sequence.h"

namespace eng {
class Camera;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace eng

namespace tt {

class DragableObject;
class InLevelScreen;

class TutorialManager : public eng::MonoSingleton<TutorialManager> {
 public:
  static constexpr int kHintTutorialLevelIndex = 4;
  static constexpr int kFreezeTutorialLevelIndex = 9;
  static constexpr float kHighlightHeight = 0.2f;     // the glow sits this high under the target
  static constexpr float kFade = 0.3f;                // instruction and compliment fades
  static constexpr float kHandPulseScale = 0.9f, kHandPulseTime = 0.3f;
  static constexpr float kComplimentGrow = 1.2f, kComplimentGrowTime = 0.3f;
  static constexpr float kComplimentSettle = 0.9f, kComplimentSettleTime = 0.2f, kComplimentBackTime = 0.1f;
  static constexpr float kComplimentHold = 1.f;
  static constexpr float kDimmerFade = 0.2f;
  static constexpr float kBoosterHandNudge = 50.f, kBoosterHandTime = 0.7f;
  static constexpr float kBaseShift = 10.f;           // base positions: hint − 10, freeze + 10
  static constexpr int kHintSibling = 0, kFreezeSibling = 1, kSpotlightSibling = 2;
  static inline const glm::vec2 kHintBubbleOffset{-30.f, 30.f};
  static inline const glm::vec2 kFreezeBubbleOffset{70.f, 30.f};

  // ---- scene data
  eng::CanvasGroup* TutInstruction = nullptr;   // its parent is the instruction panel
  eng::Text* TextTutInstruction = nullptr;
  std::string TutInstructionContent1 = "Tap three identical tiles to match!";
  std::string TutInstructionContent2 = "Match all tiles to win the level!";
  eng::CanvasGroup* Compliment = nullptr;
  eng::RectTransform* HandTransform = nullptr;
  eng::Image* HandImage = nullptr;
  eng::CanvasGroup* BoosterTutCanvasgroup = nullptr;  // the dimmer behind a spotlighted button
  eng::RectTransform* TutHandHint = nullptr;
  eng::RectTransform* TutHandFreeze = nullptr;
  eng::RectTransform* TutHintInstruction = nullptr;
  eng::RectTransform* TutFreezeInstruction = nullptr;

  // ---- state
  bool isStartTutorial = false;
  int tutorialIndex = 0;  // 0 none, 1 before the first match, 2 after it
  glm::vec2 tempAnchoredPosHint{0.f}, tempAnchoredPosFreeze{0.f};

  // Builds the tutorial's layer on the in-level screen (instruction, compliment, hands), the
  // dimmer inside the booster row, the highlight particle, and the component itself.
  static TutorialManager& Build(eng::Scene& scene, InLevelScreen& stateGame);

  bool IsStartTutorial() const { return isStartTutorial; }
  int TutorialIndex() const { return tutorialIndex; }
  bool IsTutorialBooster() const { return _isTutorialBooster; }
  void SetIsTutorialBooster(bool value) { _isTutorialBooster = value; }

  void ResetTut();
  // The layout is done: guidance runs, step 1.
  void StartTutorial();
  void ShowTutAnimation1();
  void ShowTutAnimation2();
  void PlayAnimHand();
  void StopDelayAnimationHand();
  void EndTut();
  // A match was found on the board (every level): the first one of the tutorial moves to
  // step 2 and the compliment; the hand follows in every case.
  void OnMatch();
  void CheckAndShowBoosterTut();
  void HighLightHint();
  void LowLightHint();
  void HighlightFreeze();
  void LowLightFreeze();
  // The object the first level's hand points at now, or null (hand hidden).
  DragableObject* HandTarget() const;
  // The hand's target by the first level's rules, from the tray and the board as they are.
  static DragableObject* ChooseHandTarget();
  // (v.x × W − W × px, v.y × H − H × py) with v the camera's viewport point of `world` (0 to 1,
  // y up) and W, H, px, py the size and pivot of `canvas`: the point's position in that
  // rectangle, from its pivot, in canvas units.
  static glm::vec2 WorldToCanvasPosition(const eng::RectTransform& canvas, const eng::Camera& camera, glm::vec3 world);

 protected:
  void Start() override;

 private:
  void SetBasePositions();
  void Spotlight(eng::GameObject* button, eng::RectTransform* hand, eng::RectTransform* bubble, glm::vec2 base,
                 glm::vec2 bubbleOffset, float nudge);
  void Lowlight(eng::GameObject* button, int sibling, eng::RectTransform* hand, eng::RectTransform* bubble);

  InLevelScreen* _stateGame = nullptr;
  eng::RectTransform* _stateGameRectTransform = nullptr;
  bool _isTutorialBooster = false;
  bool _basesSet = false;
  eng::Sequence tutSequence;   // the compliment's
  eng::Sequence _sequence;     // the hand's pulse
  DragableObject* _handTarget = nullptr;
};

}  // namespace tt
