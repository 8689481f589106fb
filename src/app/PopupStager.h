#pragma once
// PopupStager: opens one popup by name over the home screen as soon as the screen machine
// is idle (`--popup NAME`), so a screenshot or a person can look at that popup without
// playing up to it. The popup shows whatever the profile holds (a chest popup without a
// claimed chest shows a sample reward that Claim does not pay).
//
//   scene.CreateGameObject("PopupStager").AddComponent<tt::PopupStager>("Shop");
//
// An unknown name is reported once on stderr and the game quits with exit code 2.
#include <string>

#include "engine/core/Component.h"

namespace tt {

class PopupStager : public eng::Component {
 public:
  explicit PopupStager(std::string name) : _name(std::move(name)) {}
  static int ExitCode();

 protected:
  void Update() override;

 private:
  std::string _name;
  bool _done = false;
};

}  // namespace tt
