/*
 * Carries a chest reward from claim to credit through one JSON record in the preferences store.
 * Claim writes the record and then marks the chest claimed, while Credit turns the record into
 * profile amounts and removes it. Every reader goes through ReadPending, which rebuilds the reward
 * instead of trusting the stored counts. Recover runs the same steps at start, so it must come
 * before new claims.
 */
#include "progression/ChestClaim.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "progression/ChestProgress.h"
#include "progression/ProfileJournal.h"

namespace tt {
namespace {

using Json = nlohmann::ordered_json;
using eng::Prefs;

struct PendingRecord {
  ChestReward reward;
  bool isStarChest = false;
  // Lets Recover tell whether RecordClaim ran: with 4 stored here, a count still at 4 means it did
  // not, and 5 means it did.
  int claimsBefore = 0;  // the chest's claim count before this claim was recorded
};

const char* ClaimCountKey(bool isStarChest) {
  return isStarChest ? GameData::KEY_CLAIM_STAR_CHEST_TIME : GameData::KEY_CLAIM_LEVEL_CHEST_TIME;
}

std::string ToText(const PendingRecord& p) {
  const ChestReward& r = p.reward;
  return Json{{"star", p.isStarChest},   {"claimsBefore", p.claimsBefore}, {"coin", r.coinReward},
              {"case", r.caseIndex},     {"hint", r.HintCount},            {"freeze", r.FreezeCount},
              {"magnet", r.MagnetCount}, {"extraTime", r.ExtraTimeCount}}
      .dump();
}

// A missing key, a string or a fraction reads as 0, which the caller's clamps then turn into a
// valid value.
int Field(const Json& j, const char* key) { return j.contains(key) && j[key].is_number_integer() ? j[key].get<int>() : 0; }

std::optional<PendingRecord> ReadPending() {
  if (!Prefs::HasKey(ChestClaim::kPendingKey)) return std::nullopt;
  const Json j = eng::BoundedJson::ParseOrDiscarded(Prefs::GetString(ChestClaim::kPendingKey));
  // Only the star flag is mandatory, since it selects which chest's count is compared. Dropping
  // the record also unblocks Claim, which tests just for the key's presence.
  if (j.is_discarded() || !j.is_object() || !j.contains("star") || !j["star"].is_boolean()) {
    eng::Log::Error("chest: unreadable pending reward dropped");
    Prefs::DeleteKey(ChestClaim::kPendingKey);
    return std::nullopt;
  }
  PendingRecord p;
  p.isStarChest = j["star"].get<bool>();
  p.claimsBefore = Field(j, "claimsBefore");
  // Redrawn through the case table so a tampered record still pays one valid reward.
  const int coins = std::clamp(Field(j, "coin"), ChestReward::kMinCoins, ChestReward::kMaxCoins);
  // A missing case reads as 0 and becomes 1; a stored 7 becomes 3.
  const int caseIndex = std::clamp(Field(j, "case"), 1, 3);
  // The coin flip itself is not stored; a positive Freeze or Magnet count reveals it.
  const bool flip = Field(j, "freeze") > 0 || Field(j, "magnet") > 0;
  p.reward = ChestReward::FromDraw(coins, caseIndex, flip);
  return p;
}

void RecordClaim(bool isStarChest) {
  if (isStarChest) GameData::ResetStarChestProgress();
  else GameData::OnClaimLevelChest();
}

}  // namespace

std::optional<ChestReward> ChestClaim::Claim(bool isStarChest) {
  // One chest at a time: while a reward waits for its claim press, another tap does nothing.
  if (Prefs::HasKey(kPendingKey)) return std::nullopt;
  const ChestProgress chest = isStarChest ? ChestProgress::StarChest() : ChestProgress::LevelChest();
  if (!chest.ready) return std::nullopt;
  PendingRecord p{ChestReward::Draw(), isStarChest, Prefs::GetInt(ClaimCountKey(isStarChest), 0)};
  // If this write fails, the claim is not recorded and the chest stays ready.
  if (!Prefs::SetString(kPendingKey, ToText(p))) return std::nullopt;
  RecordClaim(isStarChest);
  return p.reward;
}

std::optional<ChestReward> ChestClaim::Pending() {
  auto p = ReadPending();
  return p ? std::optional<ChestReward>(p->reward) : std::nullopt;
}

// False also when nothing is pending, so check Pending first.
bool ChestClaim::PendingIsStarChest() {
  auto p = ReadPending();
  return p && p->isStarChest;
}

std::optional<ChestReward> ChestClaim::Credit() {
  const auto p = ReadPending();
  if (!p) return std::nullopt;
  const ChestReward& r = p->reward;
  ProfileJournal::Change c;
  c.SetInt(GameData::KEY_HINT, GameData::GetHint() + r.HintCount)
      .SetInt(GameData::KEY_FREEZE, GameData::GetFreeze() + r.FreezeCount)
      .SetInt(GameData::KEY_MAGNET, GameData::GetMagnet() + r.MagnetCount)
      .SetInt(GameData::KEY_TIME_BOOSTER, GameData::GetTimeBooster() + r.ExtraTimeCount)
      .SetInt(GameData::KEY_DIAMOND, GameData::GetGem() + r.coinReward)
      .Delete(kPendingKey);
  // Events fire only after the commit succeeds, so a failed one reports no coins.
  if (!ProfileJournal::Commit(c)) return std::nullopt;
  auto& hooks = GameData::Events();
  if (hooks.EarnVirtualCurrency) hooks.EarnVirtualCurrency(r.coinReward, GameData::kCoinCurrency);
  if (hooks.TrackEvent) hooks.TrackEvent(p->isStarChest ? kClaimStarChestEvent : kClaimLevelChestEvent);
  return r;
}

void ChestClaim::Recover() {
  // Must precede ReadPending: finishing an interrupted Credit can remove the pending key, and
  // reading it earlier could pay twice.
  ProfileJournal::Recover();
  const auto p = ReadPending();
  if (!p) return;
  // The claim count is the claim's last write: unchanged means the claim was cut short.
  if (Prefs::GetInt(ClaimCountKey(p->isStarChest), 0) == p->claimsBefore) RecordClaim(p->isStarChest);
  eng::Log::Warning("chest: crediting a reward left pending by the last exit");
  Credit();
}

}  // namespace tt
