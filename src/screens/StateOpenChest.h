#pragma once
// StateOpenChest: the chest popup ("OpenChest"). The home screen claims a ready chest and
// opens it (Open); the popup shakes the closed chest, opens it with a burst of light and
// shows the drawn reward (coins and two boosters), which the Claim button credits
// (ChestClaim::Credit).
//
//   StateOpenChest::Build(scene);
//   StateOpenChest::Open(true);                 // star chest: claim it and show the popup
//   canvas.Press("OpenChest/Panel/Claim");
//
// The reward shown is the one ChestClaim keeps pending, so what the player sees is what is
// credited, also after a restart. Opened without a pending reward (a staged screenshot) it
// shows a fresh draw and Claim only closes. The back key does nothing here.
#include <optional>

#include "progression/ChestReward.h"
#include "screens/GameState.h"

namespace eng {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace eng

namespace tt {

class StateOpenChest : public GameState {
 public:
  static constexpr const char* kClaimButton = "Claim";
  static constexpr const char* kOpenSound = "Decide";
  static constexpr float kPunchDelay = 0.5f, kPunchTime = 0.3f;
  static constexpr float kOpenDelay = 0.65f, kRewardGrowTime = 0.2f;
  static constexpr float kLightStopDelay = 0.5f;
  // Analytics of the claim go out from ChestClaim::Credit.

  static bool& IsStarChest();
  static StateOpenChest& Build(eng::Scene& scene);
  // Claims the chest and opens the popup; false (nothing opens) when it is not ready.
  static bool Open(bool isStarChest);

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void OnKeyBack() override {}
  void OnClaimClick();

  const std::optional<ChestReward>& reward() const { return _reward; }
  bool isOpen() const { return _open; }

 protected:
  void Update() override;

 private:
  void ShowChest(bool open);
  void ShowReward();

  std::optional<ChestReward> _reward;
  bool _preview = false;
  bool _open = false;
  bool _claimed = false;
  bool _lightOn = false;
  float _lightAngle = 0.f;  // degrees
  eng::RectTransform* _chest = nullptr;
  eng::RectTransform* _lid = nullptr;
  eng::Image* _body = nullptr;
  eng::Image* _lidImage = nullptr;
  eng::Image* _lock = nullptr;
  eng::Image* _treasure = nullptr;
  eng::RectTransform* _light = nullptr;
  eng::RectTransform* _rewardPanel = nullptr;
  eng::CanvasGroup* _rewardGroup = nullptr;
  eng::Text* _coinText = nullptr;
  eng::RectTransform* _slots[2] = {nullptr, nullptr};
  eng::Image* _slotIcons[2] = {nullptr, nullptr};
  eng::Image* _slotRims[2] = {nullptr, nullptr};
  eng::Text* _slotTexts[2] = {nullptr, nullptr};
  eng::Text* _caption = nullptr;
};

}  // namespace tt
