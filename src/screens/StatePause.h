#pragma once
// StatePause: the pause popup ("Pause") of a running level: resume, restart, go home, rate
// and the leaderboard. Resume and home may first show an interstitial ("PauseClose",
// "PauseHome") when the normal pacing allows one; the level goes on (or home) when the ads
// facade answers, whatever it answers. The back key acts as home when no transition runs;
// the level snapshot saved when the pause opened stays, so home's Play resumes the level.
//
//   StatePause::Build(scene);                          // registered as the "Pause" popup
//   canvas.Press("Pause/Panel/Resume");                // or Restart, Home, Rate, Leaderboard
//
// One press per showing: a second press while the popup leaves (or an ad runs) is ignored.
#include "screens/GameState.h"

namespace eng {
class CanvasGroup;
class GameObject;
class Scene;
}  // namespace eng

namespace tt {

class StatePause : public GameState {
 public:
  static constexpr const char* kResumeButton = "Resume";
  static constexpr const char* kRestartButton = "Restart";
  static constexpr const char* kHomeButton = "Home";
  static constexpr const char* kRateButton = "Rate";
  static constexpr const char* kLeaderboardButton = "Leaderboard";
  static constexpr const char* kPlacementClose = "PauseClose";
  static constexpr const char* kPlacementHome = "PauseHome";

  static StatePause& Build(eng::Scene& scene);

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void GoBack() override { GameState::GoBack(); }
  void OnKeyBack() override;

  void OnCloseClicked();
  void OnHomeClicked();
  void OnRestartClicked();
  void OnRateClicked();
  void OnLeaderboardClicked();

 private:
  bool TakePress();
  void ResumeLevel(bool resumeComboNow);
  void GoHome();

  eng::CanvasGroup* _group = nullptr;
  eng::GameObject* _rate = nullptr;
  bool _leaving = false;
};

}  // namespace tt
