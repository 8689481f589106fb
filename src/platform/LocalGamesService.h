#pragma once
// LocalGamesService: the stand-in for the phone platform's games service (sign-in and
// leaderboards). Scores stay on the device, in <save folder>/games_service.json.
//
//   LocalGamesService::Activate();                                   // once, at start
//   LocalGamesService::Authenticate([](bool ok) { ... });            // answer on the main thread
//   if (LocalGamesService::IsAuthenticated()) LocalGamesService::ReportScore("level_complete", 12);
//   LocalGamesService::SetLeaderboardPresenter([] { open the in-game board; });
//   LocalGamesService::ShowLeaderboardUI();
//   for (auto& s : LocalGamesService::LoadScores("level_complete")) ...   // best first
//
// Sign-in answers what the setting "games_service_sign_in" says ("succeed", or "fail" for
// the failure path); authenticating before Activate throws, as the platform does when it is
// not the active social provider. A board keeps each player's best score (the local player
// is the device); a report lower than the best is accepted and changes nothing.
//
// The file is written whole through eng::AtomicFile; it is read only when it is a regular
// file (never through a symbolic link) of at most kMaxFileBytes holding a JSON object within
// the JSON nesting bound. Anything else there shows no scores, and the next score kept moves
// it aside ("<file>.corrupt-<stamp>", one warning) before a fresh file starts. Board ids are short plain names; others are
// refused. Not here: friends, achievements, network.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

class LocalGamesService {
 public:
  static constexpr const char* kFileName = "games_service.json";
  static constexpr size_t kMaxFileBytes = 64 * 1024;
  static constexpr size_t kMaxScoresPerBoard = 50;
  static constexpr const char* kLocalPlayerName = "You";

  struct Score {
    std::string playerId;
    std::string playerName;
    int64_t value = 0;
    int64_t timeUnix = 0;  // seconds, when the best was reported
  };

  static void Activate();
  static bool isActivated();
  // Starts the sign-in; `done` runs on the main thread (eng::MainThread) with the result.
  static void Authenticate(std::function<void(bool success)> done);
  static bool IsAuthenticated();
  // Keeps the score when the local user is signed in and it beats their best; `done` (on the
  // main thread) tells whether the report was taken.
  static void ReportScore(std::string_view boardId, int64_t score, std::function<void(bool)> done = {});
  // Opens the leaderboard screen: the presenter the game installed (an in-game popup).
  static void SetLeaderboardPresenter(std::function<void()> presenter);
  static void ShowLeaderboardUI();
  static int leaderboardShows();
  static std::vector<Score> LoadScores(std::string_view boardId);

  static bool IsValidBoardId(std::string_view boardId);
};

}  // namespace tt
