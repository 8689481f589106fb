#pragma once
// StateRating: the occasional rating request between levels ("Rating"). Rate opens the store
// page (remembering that the player rated) and reports the rating; both Rate and Close go on
// to the booster selection of the next level. The back key does nothing here.
//
//   StateRating::Build(scene);                  // registered as the "Rating" popup
//   canvas.Press("Rating/Panel/Rate");          // or ".../Close"
#include "screens/GameState.h"

namespace eng {
class Scene;
}

namespace tt {

class StateRating : public GameState {
 public:
  static constexpr const char* kRateButton = "Rate";
  static constexpr const char* kLaterButton = "Later";

  static StateRating& Build(eng::Scene& scene);

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override { GameState::OnExit(isAnim); }
  void GoBack() override { GameState::GoBack(); }
  void OnKeyBack() override {}

  void OnRateClicked();
  void OnCloseClicked();

 private:
  bool TakePress();
  bool _leaving = false;
};

}  // namespace tt
