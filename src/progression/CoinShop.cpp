/*
 * Decides what the two coin buttons show and pays their rewards. Button queries and payouts check
 * the same stored stamps and video count, so a stale button cannot pay early. A payout commits
 * first and reports the earned coins afterwards.
 */
#include "progression/CoinShop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/Constant.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "progression/ProfileJournal.h"

namespace tt {
namespace {

void ReportEarn(int amount) {
  if (auto& g = GameData::Events(); g.EarnVirtualCurrency) g.EarnVirtualCurrency(amount, GameData::kCoinCurrency);
}

}  // namespace

std::string CoinShop::Countdown(double seconds) {
  // Negative times show as 00:00:00, and fractions are dropped: 21599.5 seconds gives 05:59:59.
  const long total = std::max(0L, static_cast<long>(std::floor(seconds)));
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", total / 3600, total % 3600 / 60, total % 60);
  return text;
}

void CoinShop::ResetVideoCountIfNewDay() {
  // Repeating this on a new day is harmless, because the count is written again only together with
  // a fresh stamp, which ends the new-day condition.
  if (_clock.IsNewDay(kVideoCoinKey)) eng::Prefs::DeleteKey(kVideoCoinCountKey);
}

int CoinShop::VideoCoinsLeft() const {
  return std::max(0, Constant::VIDEO_COIN_PER_DAY - eng::Prefs::GetInt(kVideoCoinCountKey, 0));
}

CoinShop::ButtonState CoinShop::FreeCoinButton() {
  ButtonState b;
  b.interactable = _clock.MeetConditionToExecuteNextEvent(kFreeCoinKey, kFreeCoinHours);
  // One hour after a claim, 21600 - 3600 leaves 18000 seconds, shown as 05:00:00.
  b.text = b.interactable ? kGetText : Countdown(kFreeCoinHours * 3600.0 - _clock.TimeFromEvent(kFreeCoinKey));
  return b;
}

CoinShop::ButtonState CoinShop::VideoCoinButton(bool videoAvailable) {
  ResetVideoCountIfNewDay();
  ButtonState b;
  b.videosLeft = VideoCoinsLeft();
  b.showCount = b.videosLeft > 0;
  b.interactable = videoAvailable && b.showCount;
  // The text stays empty while videos remain, even if none is available to play.
  if (!b.showCount) b.text = Countdown(_clock.TimeToNewDay(kVideoCoinKey));
  return b;
}

bool CoinShop::ClaimFreeCoin() {
  if (!_clock.MeetConditionToExecuteNextEvent(kFreeCoinKey, kFreeCoinHours)) return false;
  ProfileJournal::Change c;
  c.SetInt(GameData::KEY_DIAMOND, GameData::GetGem() + Constant::FREE_COIN).SetString(kFreeCoinKey, _clock.StampNow());
  if (!ProfileJournal::Commit(c)) return false;
  ReportEarn(Constant::FREE_COIN);
  return true;
}

bool CoinShop::OnVideoCoinReward() {
  // Yesterday's count must go before the limit check and the increment below, so the first video
  // of a day is stored as 1.
  ResetVideoCountIfNewDay();
  if (VideoCoinsLeft() <= 0) return false;
  ProfileJournal::Change c;
  c.SetInt(GameData::KEY_DIAMOND, GameData::GetGem() + Constant::VIDEO_COIN)
      .SetString(kVideoCoinKey, _clock.StampNow())
      .SetInt(kVideoCoinCountKey, eng::Prefs::GetInt(kVideoCoinCountKey, 0) + 1);
  if (!ProfileJournal::Commit(c)) return false;
  ReportEarn(Constant::VIDEO_COIN);
  return true;
}

}  // namespace tt
