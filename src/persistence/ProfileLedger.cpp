/*
 * Pairs each tracked balance with two preference entries, one summing its rises and one its falls.
 * Record only appends the new total to the caller's list, which the caller must commit together
 * with the balance to keep them in step. Opening is worked out backwards from the stored values.
 */
#include "persistence/ProfileLedger.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"

namespace tt {

const std::vector<std::string_view>& ProfileLedger::Balances() {
  static const std::vector<std::string_view> keys = {GameData::KEY_DIAMOND, GameData::KEY_HINT, GameData::KEY_FREEZE,
                                                     GameData::KEY_MAGNET, GameData::KEY_TIME_BOOSTER};
  return keys;
}

bool ProfileLedger::Tracks(std::string_view key) {
  const auto& keys = Balances();
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

int ProfileLedger::Balance(std::string_view key) {
  if (key == GameData::KEY_DIAMOND) return GameData::GetGem();
  if (key == GameData::KEY_HINT) return GameData::GetHint();
  if (key == GameData::KEY_FREEZE) return GameData::GetFreeze();
  if (key == GameData::KEY_MAGNET) return GameData::GetMagnet();
  if (key == GameData::KEY_TIME_BOOSTER) return GameData::GetTimeBooster();
  return 0;
}

std::string ProfileLedger::GainedKey(std::string_view key) { return std::string(key) + kGainedSuffix; }
std::string ProfileLedger::LostKey(std::string_view key) { return std::string(key) + kLostSuffix; }
int ProfileLedger::Gained(std::string_view key) { return eng::Prefs::GetInt(GainedKey(key), 0); }
int ProfileLedger::Lost(std::string_view key) { return eng::Prefs::GetInt(LostKey(key), 0); }

long long ProfileLedger::Opening(std::string_view key) {
  // Balance 120, gained 50, lost 30: the opening is 100. Casting first keeps the sums in 64 bits.
  return static_cast<long long>(Balance(key)) - Gained(key) + Lost(key);
}

// Totals are read from the stored preferences, not from `writes`, so a second move of the same key
// must wait until the first is committed.
void ProfileLedger::Record(std::string_view key, int before, int after, std::vector<std::pair<std::string, int>>& writes) {
  if (after == before) return;
  const bool gain = after > before;
  // Moving 10 to 7 with 4 already lost writes 4 + 3 = 7 under the lost key.
  const int64_t total = int64_t{gain ? Gained(key) : Lost(key)} + (gain ? int64_t{after} - before : int64_t{before} - after);
  writes.emplace_back(gain ? GainedKey(key) : LostKey(key),
                      static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max())));
}

}  // namespace tt
