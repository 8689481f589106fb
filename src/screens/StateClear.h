#pragma once
// StateClear: the level-cleared popup ("Clear"). It shows the progress towards the next object
// pack (bar and percentage, running up from the level before), tells when a chest waits on the
// home screen (then Next is hidden, so the player collects it), and leads on: Next to the
// booster selection of the next level (or, now and then, to the rating popup), Home back to the
// home screen (through a "WinHome" interstitial when the pacing allows one).
//
//   StateClear::Build(scene);                    // the popup "Clear"
//   canvas.Press("Clear/Panel/ButtonNext");
//   canvas.Press("Clear/Panel/ButtonHome");
//
// The rating popup follows Next when the won level had index 1 or this is the popup's second
// showing since the app started, the player has not rated (the stored "rate" is not 1), and
// the daily event "RateShow" is due; it is stamped then. The pack progress comes from
// PackProgress (levels of progress, levels the next pack needs). `count` lives only in
// memory, from 0 at each start.
#include <string>

#include "screens/GameState.h"

namespace eng {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace eng

namespace tt {

class StateClear : public GameState {
 public:
  static constexpr const char* RATING_KEY = "RateShow";
  static constexpr const char* kRatedKey = "rate";  // 1: the player has rated
  static constexpr const char* kInterstitialPlacement = "WinHome";
  static constexpr const char* kNextButton = "ButtonNext";
  static constexpr const char* kHomeButton = "ButtonHome";
  static constexpr float kProgressDelay = 0.3f;
  static constexpr float kProgressSeconds = 1.f;

  // ---- scene data
  eng::Button* ButtonNext = nullptr;
  eng::Button* ButtonHome = nullptr;
  eng::Text* TextReward = nullptr;
  eng::Text* TextLevel = nullptr;
  eng::Image* ProgressImage = nullptr;
  eng::Text* ProgressText = nullptr;
  eng::GameObject* HasPackToUnlockPart = nullptr;
  eng::GameObject* NoPackToUnlockPart = nullptr;
  eng::GameObject* NewPackPart = nullptr;
  eng::CanvasGroup* canvasGroup = nullptr;

  static StateClear& Build(eng::Scene& scene);
  // Showings since the app started.
  static int& count();

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void OnKeyBack() override {}

  void OnNextClicked();
  void OnHomeClicked();

  // A chest is waiting on the home screen (star chest full, or the level chest due).
  static bool RewardWaiting();
  // The rating popup follows Next; wonLevelIndex is the level just cleared.
  static bool ShouldShowRating(int wonLevelIndex, int showing);
  bool takesTouches() const;

 private:
  void RunProgress();
  void SetProgress(float share);
  void Close();
  void GoHome();
  // Home beside Next is a round icon; alone it is a full button in the middle.
  void LayOutHome(bool alone);

  eng::Text* _homeLabel = nullptr;
  eng::Image* _homeIcon = nullptr;
  bool _closing = false;
  int _entry = 0;
};

}  // namespace tt
