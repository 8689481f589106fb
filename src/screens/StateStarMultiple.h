#pragma once
// StateStarMultiple: the star multiplier after a won level ("StarMultiple"). It banks the
// level's stars (StateGame::StarCount) into the star chest, as they are ("Claim") or
// multiplied 2 to 5 by a rewarded video ("Claim x{0}"): an indicator swings along a track of
// zones and the multiplier is the zone under it when the player presses the video button.
// A rewarded claim runs the star shower (ten stars fly into the star counter, which counts up)
// and then the after-win decision (GameManager::DecideWhereToGo).
//
//   StateStarMultiple::Build(scene);                      // the popup "StarMultiple"
//   canvas.Press("StarMultiple/Panel/ButtonMultiple");   // claim with video
//   canvas.Press("StarMultiple/Panel/ButtonClaim");      // claim as they are
//
// Zones by the indicator's anchored x (MoveLimit and levels, canvas units): |x| < 60.9 is x5,
// < 157.7 x4, < 235.4 x3, beyond x2 (each zone's left edge belongs to it). The video goes
// through AdsManager with the placement "StarMultiple"; without the ads facade in the scene
// the video button stays off. A video that fails or is closed early (the facade does not
// call back then) sets the indicator swinging again once the game resumes from the ad. All timing is
// unscaled: a video pauses the game's clock.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "ads/RewardVideoWatch.h"
#include "screens/GameState.h"

namespace eng {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace eng

namespace tt {

class StateStarMultiple : public GameState {
 public:
  static constexpr const char* kPlacement = "StarMultiple";
  static constexpr const char* kIndicatorTween = "Indicator";
  static constexpr const char* kLightTween = "star_multiple_light";
  static constexpr const char* kClaimFormat = "Claim x";        // "Claim x{0}"
  static constexpr const char* kStarFormat = "<sprite index=0>";  // "<sprite index=0>{0}"
  static constexpr const char* kMultipleButton = "ButtonMultiple";
  static constexpr const char* kClaimButton = "ButtonClaim";
  static constexpr const char* kStarVideo3CountKey = "starVideo3Count";
  // The profile's star-multiple count: +1 per plain claim, back to 3 after a video claim.
  static constexpr const char* kStarMultipleCountKey = "starMultipleCount";
  static constexpr int kStarMultipleCountAfterVideo = 3;
  static constexpr const char* kMultiVideoEvent = "ua_claim_star_video_";  // + m (3, 4, 5)
  static constexpr const char* kStarVideo3Event = "StarVideo3_";           // + the new count
  static constexpr float kSwingSeconds = 1.f;
  static constexpr float kMarkerDelay = 0.2f;
  static constexpr float kAvailabilityPeriod = 0.5f;
  static constexpr float kExitPauseDelay = 0.5f;
  static constexpr int kShowerStars = 10;
  static constexpr float kShowerStarSize = 90.f;
  static constexpr glm::vec2 kShowerOrigin{0.f, -200.f};

  // ---- scene data
  eng::RectTransform* Indicator = nullptr;
  glm::vec2 MoveLimit{-267.f, 267.f};
  std::vector<float> levels{60.9f, 157.7f, 235.4f, 309.1f};
  eng::Text* TextMultiple = nullptr;
  eng::Button* ButtonMultiple = nullptr;
  eng::Button* ButtonClaim = nullptr;
  eng::Text* TextStarQuanlity = nullptr;
  eng::RectTransform* StarTargetl = nullptr;
  eng::RectTransform* Rays = nullptr;

  int multipleIndex = 5;
  int curMultipleIndex = 5;
  bool didGetStars = false;

  static StateStarMultiple& Build(eng::Scene& scene);

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void OnKeyBack() override {}

  void OnClaimClicked();
  void OnMultipleClaimClicked();
  int MultipleIndex() const;
  // The multiplier of an indicator at x (canvas units from the track's centre).
  static int MultipleAt(float x, const std::vector<float>& levels);
  // The x3 video count before this claim at which "StarVideo3_" + the new count is reported.
  static bool IsStarVideo3Milestone(int countBefore);
  // Centre of character `index` of text, in the text's own local units.
  static glm::vec2 FindCharPos(const eng::Text& text, int index);
  void DecideWhereToGo();

  // A video claim is waiting for the facade.
  bool videoPending() const { return _videoPending; }

 protected:
  void Update() override;

 private:
  void StartSwing();
  void OnVideoResult(bool rewarded);
  void StarShower(int m);
  void ShowStars(int amount);
  void RefreshVideoButton();
  eng::RectTransform& TakeStar();
  void ReturnStar(eng::RectTransform& star);
  void Close();

  std::vector<eng::RectTransform*> _pool;  // the flying stars, reused (made on first need)
  float _availabilityTimer = 0.f;
  bool _videoPending = false;
  RewardVideoWatch _videoWatch;
  bool _closing = false;
  int _entry = 0;  // counts showings, so callbacks of an earlier showing do nothing
};

}  // namespace tt
