#include "progression/ProfileJournal.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "persistence/ProfileLedger.h"

namespace tt {
namespace {

using Json = nlohmann::ordered_json;
using eng::Prefs;

}  // namespace

ProfileJournal::Change& ProfileJournal::Change::SetInt(std::string_view key, int value) {
  _ops.push_back({Kind::Int, std::string(key), value, {}});
  return *this;
}
ProfileJournal::Change& ProfileJournal::Change::SetString(std::string_view key, std::string_view value) {
  _ops.push_back({Kind::String, std::string(key), 0, std::string(value)});
  return *this;
}
ProfileJournal::Change& ProfileJournal::Change::Delete(std::string_view key) {
  _ops.push_back({Kind::Delete, std::string(key), 0, {}});
  return *this;
}

namespace {

// The field beside "k" tells the operation: SetInt("a", 5) becomes {"k":"a","i":5}. kind is
// Change::Kind cast to int, so the 0 and 1 tested here depend on the order of that enumeration.
Json ToJson(const std::string& key, int kind, int i, const std::string& s) {
  Json op = {{"k", key}};
  if (kind == 0) op["i"] = i;
  else if (kind == 1) op["s"] = s;
  else op["d"] = true;
  return op;
}

// Applies one stored op; false when it is not one this game writes.
bool Apply(const Json& op) {
  if (!op.is_object() || !op.contains("k") || !op["k"].is_string()) return false;
  const std::string key = op["k"].get<std::string>();
  if (op.contains("i") && op["i"].is_number_integer()) Prefs::SetInt(key, op["i"].get<int>());
  else if (op.contains("s") && op["s"].is_string()) Prefs::SetString(key, op["s"].get<std::string>());
  else if (op.contains("d")) Prefs::DeleteKey(key);
  else return false;
  return true;
}

void ApplyAll(const Json& ops) {
  for (const Json& op : ops)
    if (!Apply(op)) eng::Log::Warning("profile journal: skipped an entry that is not a write: " + eng::BoundedJson::Excerpt(op));
  Prefs::DeleteKey(ProfileJournal::kKey);
}

}  // namespace

bool ProfileJournal::Commit(const Change& change) {
  Json ops = Json::array();
  std::vector<std::pair<std::string, int>> ledger;  // totals of the balances this change moves
  for (const auto& op : change._ops) {
    ops.push_back(ToJson(op.key, static_cast<int>(op.kind), op.i, op.s));
    // The new balance as it will read: within its bounds.
    if (op.kind == Change::Kind::Int && ProfileLedger::Tracks(op.key))
      ProfileLedger::Record(op.key, ProfileLedger::Balance(op.key), std::clamp(op.i, 0, GameData::kMaxAmount), ledger);
  }
  for (const auto& [key, total] : ledger) ops.push_back(ToJson(key, 0, total, {}));
  // Keys and values are the game's own, so the list is shallow; text that is not UTF-8 is
  // kept as U+FFFD rather than ending the process.
  const auto text = eng::BoundedJson::Dump(ops);
  if (!text || !Prefs::SetString(kKey, *text)) return false;
  ApplyAll(ops);
  return true;
}

bool ProfileJournal::Recover() {
  if (!Prefs::HasKey(kKey)) return false;
  // The entry is outside input like any file: one nested past the bound (or not JSON) is
  // dropped whole, before anything walks it.
  std::string why;
  const auto ops = eng::BoundedJson::Parse(Prefs::GetString(kKey), &why);
  if (!ops || !ops->is_array()) {
    eng::Log::Error("profile journal: unreadable entry dropped" + (why.empty() ? std::string() : " (" + why + ")"));
    Prefs::DeleteKey(kKey);
    return true;
  }
  eng::Log::Warning("profile journal: completing a change cut short by the last exit");
  ApplyAll(*ops);
  return true;
}

}  // namespace tt
