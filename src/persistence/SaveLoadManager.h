#pragma once
// SaveLoadManager: the snapshot of a level in progress, kept as JSON text in the profile's
// "gameData" entry, so a level survives the game going to the background, being killed, or
// an ad break. It writes at the moments its callers choose (pause, booster shop, background,
// ad break), empties the entry as soon as a level ends, and rebuilds the level from it when
// the player next presses play. The live level is reached through ILevelSnapshotHost (the
// level controller).
//
//   SaveLoadManager::I()->SetHost(&levelController);
//   saves->CheckAndSaveGame();          // only when the level is worth resuming
//   saves->ClearSaveGame();             // the level ended
//   saves->InitGameData(); if (!saves->RestoreGame()) StartFresh();
//
// A snapshot is checked before it is trusted: text that does not parse, kinds that do not come
// in threes across board and tray, an object count, a kind or a time out of range, or a
// position that is not a finite number make it unsound; it is then discarded with a warning
// (RestoreGame returns false) so a damaged entry can never give an unwinnable level.
// Members missing from a sound snapshot read as 0 or false. A lost level is never saved as a
// level in play; the one exception is a lost level whose continue is paid for and owed
// ("continueOwed": its clock may have run out, its tray may be full).
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Singleton.h"
#include "persistence/LevelSnapshot.h"

namespace tt {

class SaveLoadManager : public eng::MonoSingleton<SaveLoadManager> {
 public:
  static constexpr const char* kMarker = "match_3";
  // Bounds of a sound snapshot.
  static constexpr int kMaxObjectCount = 2000;        // triples
  static constexpr float kMaxSeconds = 24.f * 3600.f; // clock seconds
  static constexpr int kMaxStars = 1000000;
  static constexpr int kTraySlots = 7;
  static constexpr const char* kUnsoundWarning = "level snapshot discarded: ";

  using Json = nlohmann::ordered_json;

  void SetHost(ILevelSnapshotHost* host) { _host = host; }

  void CheckAndSaveGame();
  void UpdateGameData();
  void SaveGame();
  void ClearSaveGame();
  void InitGameData();
  // Rebuilds the level from currentGameData; false (and the entry cleared) when the snapshot
  // is not sound, and the caller starts a fresh level.
  bool RestoreGame();
  // The lost level as it stands, marked as owed its continue, as the text of "gameData": the
  // continue's payment stores it in the same profile change, so a kill before the continue
  // is granted resumes the level with it. Nothing when the level cannot make a sound one.
  std::optional<std::string> ContinueOwedText() const;
  // Deletes a stored snapshot of an older format (no "match_3" member). True when it did.
  bool DiscardOlderFormat();

  const Json& currentGameData() const { return _currentGameData; }

  // ---- the format
  static Json ToJson(const LevelSnapshot& snapshot);
  // Reads and checks a snapshot; on failure returns false with the reason in `why`.
  static bool FromJson(const Json& json, LevelSnapshot& out, std::string& why);
  static bool Validate(const LevelSnapshot& snapshot, std::string& why);

 private:
  ILevelSnapshotHost* _host = nullptr;
  Json _currentGameData = Json::object();
  bool _parsed = true;  // false: the stored text did not parse
};

}  // namespace tt
