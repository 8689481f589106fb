#pragma once
// SoundNames: the names of the game's sound clips, as the screens and widgets play them
// (files "Sounds/<name>.wav", and "Musics/<name>.wav" for the native-pool sounds).
namespace tt {

struct SoundNames {
  static constexpr const char* kButton = "Button2";               // a button is pressed
  static constexpr const char* kButtonDisabled = "cat-ngao";      // a disabled button is pressed
  static constexpr const char* kDecline = "ui_decline";           // a disabled pressable graphic
  static constexpr const char* kToggle = "button";                // the sound toggle (native pool)
  static constexpr const char* kTouch = "touch 1";
  static constexpr const char* kMatch = "match";
  static constexpr const char* kMagicCandy = "take magic candy";
  static constexpr const char* kWhoosh = "Short_Whoosh_9";
  static constexpr const char* kClock = "Clock";
  static constexpr const char* kFreeze = "activate_bonus";
  static constexpr const char* kMagnet = "areablaster_bonus";
  static constexpr const char* kExtraTime = "blaster";
  static constexpr const char* kStarCounter = "Counter_one_shot";
  static constexpr const char* kSadMeow = "meow_sad";
  static constexpr const char* kContinueGranted = "Update Cut";
  static constexpr const char* kGameOver = "GameOver";
  static constexpr const char* kLose = "Lose Orchestral";
  static constexpr const char* kWin = "Win Orchestral";
  static constexpr const char* kWinMeow = "cute-cat-meo";
  static constexpr const char* kMultiplierOpens = "Sound -008";
  static constexpr const char* kMultiplierApplied = "Sound -009";
  static constexpr const char* kCoinFountain = "Coin Fountain";
  static constexpr const char* kNewPack = "Achievement 2";
  static constexpr const char* kChestOpens = "Decide";
  static constexpr const char* kAdBreak = "meow_adbreak";
  static constexpr const char* kTutorialCorrect = "Correct";
  static constexpr const char* kTutorialBonus = "create_bonus";
};

}  // namespace tt
