/*
 * Turns a level in progress into JSON and back, and keeps the text in GameData. Saving runs from
 * the host's capture through ToJson into _currentGameData and on to the store. Loading takes two
 * calls in order: InitGameData parses the stored text into _currentGameData and notes in _parsed
 * whether that worked, then RestoreGame reads those two members, checks the record and hands it to
 * the host. A record that fails any check is cleared from the store, so the host never receives
 * it.
 */
#include "persistence/SaveLoadManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "persistence/GameData.h"

namespace tt {
namespace {

constexpr const char* kRemainTime = "remainTime";
constexpr const char* kMaxTime = "maxTime";
constexpr const char* kStarCount = "starCount";
constexpr const char* kObjectCount = "objectCount";
constexpr const char* kDragableObjs = "dragableObjs";
constexpr const char* kCollectedObjects = "collectedObjects";
constexpr const char* kPosX = "posx";
constexpr const char* kPosY = "posy";
constexpr const char* kPosZ = "posz";
constexpr const char* kRotX = "rotx";
constexpr const char* kRotY = "roty";
constexpr const char* kRotZ = "rotz";
constexpr const char* kIndex = "index";
constexpr const char* kOnBox = "onBox";
constexpr const char* kContinueOwed = "continueOwed";

using Json = SaveLoadManager::Json;

// A member that is absent reads as 0 / false; one of the wrong type makes the snapshot unsound.
bool ReadNumber(const Json& obj, const char* key, double& out) {
  out = 0.0;
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_number()) return false;
  out = it->get<double>();
  return std::isfinite(out);
}

// Goes through double, so 3.0 reads as 3 while 2.5 is refused. The range test comes before the
// cast, which keeps the conversion within int. An absent member reads as 0 and so passes only
// where lo allows 0; on failure out keeps its old value.
bool ReadInt(const Json& obj, const char* key, int& out, int lo, int hi) {
  double v = 0.0;
  if (!ReadNumber(obj, key, v)) return false;
  if (v != std::floor(v) || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

bool ReadBool(const Json& obj, const char* key, bool& out) {
  out = false;
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

}  // namespace

// ---- the format

Json SaveLoadManager::ToJson(const LevelSnapshot& s) {
  Json j = Json::object();
  // DiscardOlderFormat knows this format by the marker's presence; a record written without it
  // would be dropped there.
  j[kMarker] = true;
  j[kRemainTime] = s.remainTime;
  j[kMaxTime] = s.maxTime;
  j[kStarCount] = s.starCount;
  j[kObjectCount] = s.objectCount;
  if (!s.dragableObjs.empty()) {
    Json arr = Json::array();
    for (const SnapshotObject& o : s.dragableObjs) {
      Json e = Json::object();
      e[kPosX] = o.position.x;
      e[kPosY] = o.position.y;
      e[kPosZ] = o.position.z;
      e[kRotX] = o.rotation.x;
      e[kRotY] = o.rotation.y;
      e[kRotZ] = o.rotation.z;
      e[kIndex] = o.index;
      // Left out for board objects, since ReadBool takes an absent flag as false.
      if (o.onBox) e[kOnBox] = true;
      arr.push_back(std::move(e));
    }
    j[kDragableObjs] = std::move(arr);
  }
  if (!s.collectedObjects.empty()) {
    Json arr = Json::array();
    // The doubled braces make a one-member object, not an array: kind 4 is stored as {"index":4},
    // the form FromJson expects.
    for (int k : s.collectedObjects) arr.push_back(Json{{kIndex, k}});
    j[kCollectedObjects] = std::move(arr);
  }
  if (s.continueOwed) j[kContinueOwed] = true;
  return j;
}

// Fills out as it goes, so after a false return it may hold half a record and must not be used;
// why then names the first failure.
bool SaveLoadManager::FromJson(const Json& j, LevelSnapshot& out, std::string& why) {
  out = LevelSnapshot{};
  if (!j.is_object()) {
    why = "not an object";
    return false;
  }
  double remain = 0.0, max = 0.0;
  if (!ReadNumber(j, kRemainTime, remain) || !ReadNumber(j, kMaxTime, max)) {
    why = "clock times unreadable";
    return false;
  }
  out.remainTime = static_cast<float>(remain);
  out.maxTime = static_cast<float>(max);
  if (!ReadInt(j, kStarCount, out.starCount, 0, kMaxStars)) {
    why = "star count out of range";
    return false;
  }
  // An absent or zero count gets through here and is refused by Validate, which wants at least 1.
  if (!ReadInt(j, kObjectCount, out.objectCount, 0, kMaxObjectCount)) {
    why = "object count out of range";
    return false;
  }
  if (auto it = j.find(kDragableObjs); it != j.end()) {
    if (!it->is_array()) {
      why = "objects unreadable";
      return false;
    }
    for (const Json& e : *it) {
      if (!e.is_object()) {
        why = "object unreadable";
        return false;
      }
      SnapshotObject o;
      double v[6];
      const char* keys[6] = {kPosX, kPosY, kPosZ, kRotX, kRotY, kRotZ};
      for (int i = 0; i < 6; ++i)
        if (!ReadNumber(e, keys[i], v[i])) {
          why = "object position unreadable";
          return false;
        }
      o.position = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
      o.rotation = {static_cast<float>(v[3]), static_cast<float>(v[4]), static_cast<float>(v[5])};
      // kMaxObjectCount is only a coarse bound; Validate narrows the kind to below this level's
      // own objectCount.
      if (!ReadInt(e, kIndex, o.index, 0, kMaxObjectCount) || !ReadBool(e, kOnBox, o.onBox)) {
        why = "object kind unreadable";
        return false;
      }
      out.dragableObjs.push_back(o);
    }
  }
  if (auto it = j.find(kCollectedObjects); it != j.end()) {
    if (!it->is_array()) {
      why = "collected row unreadable";
      return false;
    }
    for (const Json& e : *it) {
      int k = 0;
      if (!e.is_object() || !ReadInt(e, kIndex, k, 0, kMaxObjectCount)) {
        why = "collected kind unreadable";
        return false;
      }
      out.collectedObjects.push_back(k);
    }
  }
  if (!ReadBool(j, kContinueOwed, out.continueOwed)) {
    why = "continue flag unreadable";
    return false;
  }
  return Validate(out, why);
}

// Shared by reading (FromJson) and by ContinueOwedText before it hands out a record. Sets why only
// on failure.
bool SaveLoadManager::Validate(const LevelSnapshot& s, std::string& why) {
  // A level in play has time left, at most its maximum and the Extra Time minute; a lost
  // level owed its continue may have run out.
  const bool timeLeft = s.continueOwed ? s.remainTime >= 0.f : s.remainTime > 0.f;
  // Written as !(maxTime > 0) so that NaN fails too. With a maxTime of 300, remainTime may reach
  // 360.
  if (!(s.maxTime > 0.f) || s.maxTime > kMaxSeconds || !timeLeft ||
      s.remainTime > s.maxTime + LevelSnapshot::kMostAddedSeconds) {
    why = "clock times out of range";
    return false;
  }
  const int objects = static_cast<int>(s.dragableObjs.size());
  // Three objects per triple at most: an objectCount of 10 allows 1 to 30 objects.
  if (s.objectCount < 1 || objects < 1 || objects > 3 * s.objectCount) {
    why = "object count out of range";
    return false;
  }
  // kinds counts board and tray together, trayKinds the tray alone.
  std::map<int, int> kinds, trayKinds;
  int inTray = 0;
  for (const SnapshotObject& o : s.dragableObjs) {
    // Kinds are numbered from 0 within the level, at most one per triple.
    if (o.index < 0 || o.index >= s.objectCount) {
      why = "kind out of range";
      return false;
    }
    ++kinds[o.index];
    if (o.onBox) {
      ++inTray;
      ++trayKinds[o.index];
    }
  }
  // A full tray is a lost level, unless a three in it is still merging away or the level is
  // owed the continue that makes room.
  const bool mergingThree = std::any_of(trayKinds.begin(), trayKinds.end(), [](auto& kv) { return kv.second >= 3; });
  if (inTray > kTraySlots || (inTray == kTraySlots && !mergingThree && !s.continueOwed)) {
    why = "tray already full";
    return false;
  }
  // One of a kind on the board and two in the tray make 3 and pass; two in all would leave a three
  // that can't be completed.
  for (const auto& [kind, n] : kinds)
    if (n % 3 != 0) {
      why = "kinds not in threes";
      return false;
    }
  return true;
}

// ---- the store

void SaveLoadManager::CheckAndSaveGame() {
  if (_host && _host->CanSaveSnapshot()) UpdateGameData();
}

// Saves without asking CanSaveSnapshot; that test lies in CheckAndSaveGame.
void SaveLoadManager::UpdateGameData() {
  if (!_host) return;
  _currentGameData = ToJson(_host->CaptureSnapshot());
  SaveGame();
}

// Only returns the text: neither the store nor _currentGameData changes. The flag is set before
// Validate because it is what lets a clock at 0 or a full tray pass.
std::optional<std::string> SaveLoadManager::ContinueOwedText() const {
  if (!_host) return std::nullopt;
  LevelSnapshot s = _host->CaptureSnapshot();
  s.continueOwed = true;
  std::string why;
  if (!Validate(s, why)) {
    eng::Log::Warning("no snapshot for the paid continue: " + why);
    return std::nullopt;
  }
  return eng::BoundedJson::Dump(ToJson(s));
}

// If Dump yields no text, the earlier save is still overwritten, with the same empty text
// ClearSaveGame writes.
void SaveLoadManager::SaveGame() { GameData::SaveGame(eng::BoundedJson::Dump(_currentGameData).value_or("")); }

void SaveLoadManager::ClearSaveGame() { GameData::SaveGame(""); }

void SaveLoadManager::InitGameData() {
  _currentGameData = eng::BoundedJson::ParseOrDiscarded(GameData::GetGameData());
  _parsed = !_currentGameData.is_discarded();
  // Keeps _currentGameData a usable object; _parsed remembers the failure so RestoreGame can
  // report it as unreadable text.
  if (!_parsed) _currentGameData = Json::object();
}

// Looks at the stored text itself and leaves _currentGameData as it was. True only when a save was
// dropped.
bool SaveLoadManager::DiscardOlderFormat() {
  if (!GameData::HasSaveGame()) return false;
  const Json j = eng::BoundedJson::ParseOrDiscarded(GameData::GetGameData());
  // Unreadable text is left for RestoreGame, which discards it with its reason.
  if (j.is_discarded() || !j.is_object() || j.contains(kMarker)) return false;
  ClearSaveGame();
  return true;
}

bool SaveLoadManager::RestoreGame() {
  LevelSnapshot snapshot;
  // This reason stands when _parsed is false, as FromJson is then not called.
  std::string why = "unreadable text";
  if (!_parsed || !FromJson(_currentGameData, snapshot, why)) {
    eng::Log::Warning(std::string(kUnsoundWarning) + why);
    ClearSaveGame();
    // ClearSaveGame empties only the store, so the copy in memory is reset here as well.
    _currentGameData = Json::object();
    _parsed = true;
    return false;
  }
  if (_host) _host->RestoreSnapshot(snapshot);
  return true;
}

}  // namespace tt
