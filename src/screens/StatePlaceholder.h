#pragma once
// StatePlaceholder: one popup class that stands in, by name, for every popup whose own screen
// is not built yet ("TimeUp", "Fail", "Clear", "Pause", ...). It says which screen it stands
// for and offers the one button that keeps the road of a level going:
//
//   "TimeUp"             Continue (coins, when affordable) or Give up (on to "Fail")
//   "Fail"               Retry (the booster selection, as a restart)
//   "StateBoosterSelect" Play (starts the level and shows "Game"), with Magnet and Extra Time
//                        toggles while the player holds some
//   "StarMultiple"       Collect (on to the after-win decision)
//   "NewPackProgress"    Continue (on to "NewPack"); "NewPack" OK (on to "Clear")
//   "Clear"              Next level (the booster selection)
//   "Pause"              Resume
//   "StateAdbreak"       Continue (the break's interstitial, then play resumes)
//   "Shop", "StateShopBooster", "OpenChest", "Rating", "Setting"  Close
//
//   StatePlaceholder::Build(scene, ScreenNames::TimeUp);   // one per name
//   canvas.Press("TimeUp/Panel/Action");                    // the button, by path
//
// Each later screen replaces its placeholder by registering its own popup under the name.
#include <string>
#include <string_view>
#include <vector>

#include "screens/GameState.h"

namespace eng {
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace eng

namespace tt {

class StatePlaceholder : public GameState {
 public:
  static constexpr const char* kActionButton = "Action";
  // The booster selection's pre-booster toggles (shown while the player holds some).
  static constexpr const char* kMagnetToggle = "Magnet";
  static constexpr const char* kExtraTimeToggle = "ExtraTime";
  // Every name a placeholder can stand for.
  static const std::vector<const char*>& Names();

  static StatePlaceholder& Build(eng::Scene& scene, std::string_view name);

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override { GameState::OnExit(isAnim); }
  void GoBack() override { GameState::GoBack(); }
  void OnKeyBack() override {}
  void UpdateCoinText() override { Refresh(); }

  // What the button does (the screen's one way on).
  void OnAction();
  const std::string& actionLabel() const { return _label; }
  // The next booster selection starts the level as a restart (after a failed level).
  static bool& NextStartIsRestart();

 private:
  void Refresh();

  eng::Text* _message = nullptr;
  eng::Text* _buttonText = nullptr;
  struct PreBooster {
    eng::GameObject* root = nullptr;
    eng::Image* face = nullptr;
    eng::Text* count = nullptr;
    bool selected = false;
  };

  std::string _label;
  bool _closing = false;
  PreBooster _magnet, _extraTime;
  eng::GameObject* _badge = nullptr;  // the screen's icon, when no pre-booster shows
};

}  // namespace tt
