#pragma once
// SharedTypes: the small enumerations every subsystem shares. Their numeric values are part
// of saved data and analytics, so they never change order.
//
//   tt::BoosterType t = tt::BoosterType::Magnet;   // 2
//   tt::LevelDifficulty d = tt::DifficultyOfLevelNumber(20);   // Hard
//
// Only the types and the level-number classification live here; behaviour belongs to the
// subsystems that use them.
namespace tt {

enum class BoosterType { Hint = 0, Freeze = 1, Magnet = 2, ExtraTime = 3 };

enum class AdsType { Banner = 0, Interstitial = 1, RewardedVideo = 2 };

enum class BannerPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

enum class LevelDifficulty { Easy = 0, Medium = 1, Hard = 2 };

// The side a panel slides in from or out to.
enum class eDirection { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// Class of a level number (index + 1): every tenth level is hard, other even levels medium,
// odd levels easy. The level tables' "hard", "even" and "odd" keys follow the same split.
constexpr LevelDifficulty DifficultyOfLevelNumber(int levelNumber) {
  if (levelNumber % 10 == 0) return LevelDifficulty::Hard;
  return levelNumber % 2 == 0 ? LevelDifficulty::Medium : LevelDifficulty::Easy;
}

}  // namespace tt
