/*
 * Turns a copy of a saved profile into one JSON object on stdout. Print first makes sure the store
 * file exists and opens the copy, then lets unfinished chest and star work play out on it before
 * reading any value, since the numbers would otherwise lag behind what a start would see.
 * AddSnapshot judges the saved level last, while the store is still open. All the readers share
 * the one open eng::Prefs store, so the order open, recover, read, close has to stay.
 */
#include "app/ProfilePrinter.h"

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "persistence/ProfileLedger.h"
#include "persistence/SaveLoadManager.h"
#include "progression/ChestClaim.h"
#include "progression/WonStars.h"
#include "progression/NewPackController.h"
#include "progression/ProfileJournal.h"

namespace tt {
namespace {

using Json = nlohmann::ordered_json;

// Strings read from the store may hold any bytes: printed as U+FFFD, never thrown on.
void Emit(const Json& j) { std::printf("%s\n", eng::BoundedJson::Dump(j).value_or("{}").c_str()); }

// The snapshot's state as the next play action will judge it.
void AddSnapshot(Json& out) {
  // Set up front so both keys are printed on every path, in this order: ordered_json keeps
  // insertion order.
  out["snapshot"] = "none";
  out["snapshotWhy"] = "";
  if (!GameData::HasSaveGame()) return;
  const auto j = eng::BoundedJson::ParseOrDiscarded(GameData::GetGameData());
  LevelSnapshot snapshot;
  std::string why = "unreadable text";
  // The marker is tested before FromJson, so an object without it is "older" whatever else it
  // holds. Text that does not parse never reaches FromJson and keeps the reason "unreadable text".
  if (!j.is_discarded() && j.is_object() && !j.contains(SaveLoadManager::kMarker)) {
    out["snapshot"] = "older";
  } else if (!j.is_discarded() && SaveLoadManager::FromJson(j, snapshot, why)) {
    out["snapshot"] = "sound";
  } else {
    out["snapshot"] = "unsound";
    out["snapshotWhy"] = why;
  }
}

}  // namespace

int ProfilePrinter::Print(const std::filesystem::path& saveDir) {
  // With an error code the test does not throw: a path that cannot be examined counts as "missing"
  // too.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(saveDir / eng::Prefs::kFileName, ec)) {
    Emit({{"store", "missing"}});
    return 1;
  }
  if (!eng::Prefs::OpenCopy(saveDir)) {
    Emit({{"store", "unreadable"}});
    return 1;
  }
  Json out;
  out["store"] = "ok";
  out["journal"] = eng::Prefs::HasKey(ProfileJournal::kKey);
  out["pendingChest"] = eng::Prefs::HasKey(ChestClaim::kPendingKey);
  // What the next start does before anything reads the profile; on the copy only.
  ChestClaim::Recover();
  WonStars::Recover();
  out["level"] = GameData::GetCurrentLevel();
  out["levelFailCount"] = GameData::GetLevelFailCount();
  out["startIndex"] = GameData::GetCurrentStartIndex();
  out["levelChestNext"] = GameData::GetLevelChestRewardNext();
  out["levelChestClaims"] = eng::Prefs::GetInt(GameData::KEY_CLAIM_LEVEL_CHEST_TIME, 0);
  out["starChestProgress"] = GameData::GetStarChestProgress();
  out["starChestClaims"] = eng::Prefs::GetInt(GameData::KEY_CLAIM_STAR_CHEST_TIME, 0);
  out["packsUnlocked"] = NewPackController::GetTotalPackUnlocked();
  out["spendCredits"] = GameData::GetSpendCredits();
  out["sessions"] = GameData::GetSessions();
  Json balances = Json::object();
  for (std::string_view key : ProfileLedger::Balances())
    balances[std::string(key)] = {{"balance", ProfileLedger::Balance(key)},
                                  {"gained", ProfileLedger::Gained(key)},
                                  {"lost", ProfileLedger::Lost(key)},
                                  {"opening", ProfileLedger::Opening(key)}};
  out["balances"] = std::move(balances);
  AddSnapshot(out);
  eng::Prefs::Close();
  Emit(out);
  return 0;
}

}  // namespace tt
