#pragma once
// LayoutFile: `--layout-file FILE`, where a player outside the process (the window-play check,
// driving the window with real X input) can see what to tap. One JSON object, in window pixels
// with a top-left origin, y down (the coordinates a mouse event carries):
//
//   {"window":[540,960],"view":[0,0,540,960],"screen":"Game","popups":["Pause"],"level":3,
//    "coins":120,"hint":2,"freeze":2,"tray":[4,4,7],
//    "buttons":[{"name":"Pause/Panel/Resume","rect":[130,600,280,90]}, ...],
//    "toys":[{"at":[212,405],"kind":4,"exposed":true}, ...]}
//
// "buttons": every button a finger can press now (active, interactable, its centre on screen
// and not covered), by its object path, as rect [x, y, width, height]. "toys": every board
// object on screen and not under the UI, with its kind and whether it lies on top of the heap.
// "view" is where the game's picture lies in the window (bars around it in a window of another
// shape). "screen" is empty while the loader runs.
//
// Cheap: the picture of the screen is taken every few frames, and the file is replaced (a
// temporary beside it, renamed over it) only when that picture changed.
//
//   scene.CreateGameObject("LayoutFile").AddComponent<tt::LayoutFile>("layout.json");
#include <filesystem>
#include <string>

#include "engine/core/Component.h"

namespace tt {

class LayoutFile : public eng::Component {
 public:
  static constexpr int kEveryFrames = 6;

  explicit LayoutFile(std::filesystem::path file) : _file(std::move(file)) {}
  // The layout as the file would hold it now.
  std::string Describe() const;

 protected:
  void LateUpdate() override;

 private:
  std::filesystem::path _file;
  std::string _written;
  int _frame = 0;
  bool _failed = false;
};

}  // namespace tt
