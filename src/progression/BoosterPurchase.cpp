/*
 * Sells one batch of a booster per instance. Buy checks the press latch and the balance, gathers
 * the new profile values into one journal change, and reports to analytics after that change is
 * committed. The latch and the price belong to the instance, while the hooks are shared by all
 * instances and emptied by a StaticState reset.
 */
#include "progression/BoosterPurchase.h"

#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "persistence/GameData.h"
#include "progression/ProfileJournal.h"
#include "progression/ShopBoosterData.h"

namespace tt {
namespace {

struct HookState {
  BoosterPurchase::Hooks hooks;
  void Reset() { hooks = {}; }
};
HookState& S() {
  static HookState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });

struct Stock {
  const char* key;
  int current;
};
// Pairs the profile key with its current count, because the journal change writes absolute values
// rather than increments. A value outside the four cases is treated as Hint.
Stock StockOf(BoosterType type) {
  switch (type) {
    case BoosterType::Hint: return {GameData::KEY_HINT, GameData::GetHint()};
    case BoosterType::Freeze: return {GameData::KEY_FREEZE, GameData::GetFreeze()};
    case BoosterType::Magnet: return {GameData::KEY_MAGNET, GameData::GetMagnet()};
    case BoosterType::ExtraTime: return {GameData::KEY_TIME_BOOSTER, GameData::GetTimeBooster()};
  }
  return {GameData::KEY_HINT, GameData::GetHint()};
}

}  // namespace

BoosterPurchase::Hooks& BoosterPurchase::Events() {
  (void)registered;
  return S().hooks;
}

// The price is looked up once, so the amount boosterPrice() reports is the amount Buy charges.
BoosterPurchase::BoosterPurchase(BoosterType type)
    : _type(type), _price(ShopBoosterData::Instance().PriceOf(type)) {}

std::string BoosterPurchase::ItemName() const { return eng::Concat("Shop", ShopBoosterData::TypeName(_type)); }

BoosterPurchase::Result BoosterPurchase::Buy() {
  // A press while the first purchase closes the popup is ignored before the balance is
  // looked at, so it cannot open the coin shop over the closing popup.
  if (_callOnce) return Result::AlreadyBought;
  if (GameData::GetGem() < _price) return Result::NotEnoughCoins;

  const Stock stock = StockOf(_type);
  const int credits = GameData::GetSpendCredits() + _price;
  // True while the total including this purchase has reached the milestone and the flag is unset.
  // The flag is written in the same commit, so a later purchase does not report it again.
  const bool milestone = credits >= GameData::kSpendCreditsMilestone && !GameData::DidTrackFacebookSpendCredits();
  ProfileJournal::Change c;
  c.SetInt(stock.key, stock.current + ShopBoosterData::kBoostersPerPurchase)
      .SetInt(GameData::KEY_DIAMOND, GameData::GetGem() - _price)
      .SetInt(GameData::KEY_SPEND_CREDITS, credits);
  if (milestone) c.SetInt(GameData::KEY_DID_TRACK_SPEND_CREDITS, 1);
  // A failed commit leaves the latch clear and sends no events, so the player can press again.
  if (!ProfileJournal::Commit(c)) return Result::Failed;
  _callOnce = true;

  const std::string buy = eng::Concat("Buy", ShopBoosterData::TypeName(_type));
  if (auto& g = GameData::Events(); g.SpendVirtualCurrency) g.SpendVirtualCurrency(_price, GameData::kCoinCurrency, ItemName());
  const Hooks& h = S().hooks;
  if (milestone && h.TrackSpendCredits) h.TrackSpendCredits(buy, _price);
  if (h.TrackEvent) h.TrackEvent(buy);
  if (h.TrackLimitedEvent) h.TrackLimitedEvent(buy);
  return Result::Bought;
}

}  // namespace tt
