#pragma once
// LevelStager: starts level index N as soon as the home screen is idle (`--play-level N`), as
// the home and booster-selection Play buttons would, so a screenshot or a person lands in
// that level without playing up to it: level 0 shows the guided first level, 4 and 9 the
// booster spotlights (while the profile has not used them yet).
//
//   scene.CreateGameObject("LevelStager").AddComponent<tt::LevelStager>(4);
//
// It writes N as the profile's level index: point --save-dir at a scratch folder.
#include "engine/core/Component.h"

namespace tt {

class LevelStager : public eng::Component {
 public:
  explicit LevelStager(int levelIndex) : _levelIndex(levelIndex) {}
  // Starts the level now, from a fresh snapshot, and shows "Game" (also the gallery's way in).
  static void StartLevel(int levelIndex);

 protected:
  void Update() override;

 private:
  int _levelIndex;
  bool _done = false;
};

}  // namespace tt
