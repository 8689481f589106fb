#pragma once
// StateNewPack: the new-pack popup ("NewPack"): the newest unlocked pack's eight toys shown
// in 3D, each a pooled copy of its catalogue template on a plate, swinging gently. OK makes
// way for the level-cleared popup.
//
//   StateNewPack::Build(scene);
//   StateManager::I()->LoadPopup(ScreenNames::NewPack);
//   canvas.Press("NewPack/Panel/OK");
//
// The preview stage (a backdrop, eight display slots "NewObjectsParent"/Slot0..7 and their
// plates) is a world object in front of the main camera that is switched on only while the
// popup shows; the popup's own backdrop is clear so the toys are seen through it. A pack
// that does not hold exactly 8 templates shows no toys. The state screen underneath (its
// UI would be drawn over the stage) is hidden while the popup shows. Copies go back to the pool on exit,
// with their shadows and scale as the board expects them. The back key does nothing here.
#include <vector>

#include "screens/GameState.h"

namespace eng {
class GameObject;
class Scene;
class Text;
class Transform;
}  // namespace eng

namespace tt {

class StateNewPack : public GameState {
 public:
  static constexpr const char* kOkButton = "OK";
  static constexpr const char* kSound = "Achievement 2";
  static constexpr int kShowcaseSize = 8;
  static constexpr float kSlotScale = 0.7f, kSlotShrinkTime = 0.4f;
  static constexpr float kStageHeight = 8.f;  // world y of the toys (the camera is at 15)
  static constexpr float kSwingIn = 1.f, kSwing = 2.f;  // seconds

  static StateNewPack& Build(eng::Scene& scene);

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void OnKeyBack() override {}
  void OnOkClicked();

  const std::vector<eng::GameObject*>& shownModels() const { return _models; }
  eng::GameObject* previewStage() const { return _stage; }

 private:
  void ReturnModels();
  void PlaceStage();
  static void FitToPlate(eng::GameObject& model, eng::Transform& slot);

  eng::GameObject* _stage = nullptr;
  std::vector<eng::Transform*> _slots;
  std::vector<eng::GameObject*> _plates;
  std::vector<eng::GameObject*> _models;
  eng::Text* _caption = nullptr;
  GameState* _hiddenState = nullptr;  // the state screen hidden while the stage shows
  bool _closing = false;
};

}  // namespace tt
