#pragma once
// StateSetting: the settings popup ("Setting") opened from the home screen: the sound and
// vibration switches (they keep the player's settings by themselves), the feedback e-mail,
// rate, the leaderboard and the maker's other games. A button whose link the build leaves
// empty is hidden: "support_email" (Mail us), "store_link_template" (Rate), "more_games_link"
// (More games). Where consent applies, Privacy opens the consent form again, so the player
// can change the answer the loader asked for. The buttons shown stack without gaps and the
// panel fits them. The back key does nothing here.
//
//   StateSetting::Build(scene);                 // registered as the "Setting" popup
//   canvas.Press("Setting/Panel/Mail");         // or Rate, Leaderboard, MoreGames, Privacy, Close
//   StateSetting::FeedbackLink();               // the mailto: link SendEmail opens
//
// The feedback mail is only composed here; the system's mail program sends it.
#include <string>
#include <utility>
#include <vector>

#include "screens/GameState.h"

namespace eng {
class CanvasGroup;
class GameObject;
class RectTransform;
class Scene;
}  // namespace eng

namespace tt {

class StateSetting : public GameState {
 public:
  static constexpr const char* kProductName = "Trinket Tray";
  static constexpr const char* kSubjectSuffix = " - Feedback";
  static constexpr const char* kBodyFormat =
      "\n\n\n\n\nApp name: {0}\nVersion: {1}\nLanguage: {2}\nModel: {3}\nSystem version: {4}\nUser ID: {5}\n"
      "Ads Status: {6}\nCurrent Level: {7}";
  static constexpr const char* kAdsStatus = "Enable";
  static constexpr const char* kMailButton = "Mail";
  static constexpr const char* kRateButton = "Rate";
  static constexpr const char* kLeaderboardButton = "Leaderboard";
  static constexpr const char* kMoreGamesButton = "MoreGames";
  static constexpr const char* kPrivacyButton = "Privacy";
  static constexpr const char* kSoundSwitch = "Sound";
  static constexpr const char* kVibrateSwitch = "Vibrate";

  static StateSetting& Build(eng::Scene& scene);

  // The feedback e-mail, through the platform's link opener.
  static void SendEmail();
  // Subject and body, plain, before encoding.
  static std::string FeedbackSubject();
  static std::string FeedbackBody();
  // The whole mailto: link, or empty when the build names no support address.
  static std::string FeedbackLink();

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void GoBack() override { GameState::GoBack(); }
  void OnKeyBack() override {}

  void OnCloseClicked();
  void OnRateClicked();
  void OnLeaderboardClicked();
  void OnMoreGamesClicked();
  void OnMailClicked() { SendEmail(); }
  void OnPrivacyClicked();

  eng::GameObject* ButtonMoreGames = nullptr;

 private:
  eng::CanvasGroup* _group = nullptr;
  eng::GameObject* _mail = nullptr;
  eng::GameObject* _rate = nullptr;
  eng::GameObject* _privacy = nullptr;
  std::vector<eng::RectTransform*> _pills;  // the button column, top first
  std::vector<std::pair<eng::RectTransform*, float>> _fixed;  // switch rows: offset from the top
  void Restack();
};

}  // namespace tt
