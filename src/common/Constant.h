#pragma once
// Constant: tuning values shared by several subsystems (screen animation time, coin grants,
// the playable objects' layer and tag, chest intervals, the standard object scale) and the
// reusable waits of the spawning and star routines.
//
//   co_await tt::Constant::wait500ms();                 // 0.5 s of scaled time
//   go.SetLayer(tt::Constant::DRAGABLE_LAYER_INDEX);
//   std::string link = tt::Constant::ANDROID_RATING_URI();   // "{0}" still to be replaced
//
// Per-build values (leaderboard id, store links) come from the settings file, so a build
// carries them without a code change; an empty setting means the build has none.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Routine.h"

namespace tt {

class Constant {
 public:
  static constexpr float DEFAULT_UI_ANIMATION_DURATION = 0.4f;  // seconds, screen enter/exit
  static constexpr int FREE_COIN = 10;                          // coins from the shop's free button
  static constexpr int VIDEO_COIN = 10;                         // coins per rewarded coin video
  static constexpr int VIDEO_COIN_PER_DAY = 10;                 // rewarded coin grants per day
  static constexpr int DRAGABLE_LAYER_INDEX = 9;                // layer of playable objects (hit tests)
  static constexpr const char* DRAGABLE_TAG = "Dragable";       // scene tag of playable objects
  static constexpr int LEVEL_CHEST_REWARD_TIME = 5;             // levels between two level chests
  static constexpr int STAR_CHEST_REWARD_TIME = 1000;           // stars for the star chest (progress cap)
  static constexpr glm::vec3 OBJECT_SCALE{28.f, 12.6f, 28.f};   // standard scale of an object model

  // Waits in scaled time; each call returns a fresh awaiter (no allocation).
  static constexpr float WAIT_500MS_SECONDS = 0.5f;
  static constexpr float WAIT_BETWEEN_SPAWN_OBJECTS_SECONDS = 0.0015f;  // after every fifth object
  static constexpr float WAIT_STAR_SECONDS = 0.3f;
  static constexpr float WAIT_PER_STAR_SECONDS = 0.1f;
  static eng::WaitAwaiter wait500ms() { return eng::Wait(WAIT_500MS_SECONDS); }
  static eng::WaitAwaiter waitBetweenSpawnObjects() { return eng::Wait(WAIT_BETWEEN_SPAWN_OBJECTS_SECONDS); }
  static eng::WaitAwaiter waitStar() { return eng::Wait(WAIT_STAR_SECONDS); }
  static eng::WaitAwaiter waitPerStar() { return eng::Wait(WAIT_PER_STAR_SECONDS); }

  // Per-build settings (eng::Settings kLeaderboardId, kStoreLinkTemplate, kAppId).
  static std::string LB_LEVEL_COMPLETE();
  // Store page link with "{0}" where the application id goes.
  static std::string ANDROID_RATING_URI();
  // The application id that replaces "{0}" in the store link.
  static std::string APP_ID();
  // This build ships on one store only; the other platform's identifiers stay empty.
  static constexpr const char* IOS_APP_ID = "";
  static constexpr const char* IOS_RATING_URI = "";
};

}  // namespace tt
