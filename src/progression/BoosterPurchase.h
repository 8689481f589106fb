#pragma once
// BoosterPurchase: one opening of the booster shop and its buy button: three of one booster
// for its price in coins, once per opening.
//
//   BoosterPurchase shop(BoosterType::Magnet);          // the popup opens
//   switch (shop.Buy()) {
//     case BoosterPurchase::Result::NotEnoughCoins: open the coin shop; break;
//     case BoosterPurchase::Result::Bought: count the coins down, then close; break;
//     case BoosterPurchase::Result::AlreadyBought: break;   // a second press
//   }
//
// The price comes from ShopBoosterData (90 without a record). The stock, the coins, the
// spent-credits total and its milestone flag change in one ProfileJournal change, so a kill
// never leaves coins paid without boosters or boosters without payment. Analytics go through
// GameData::Events (the coin spend) and the hooks here (which the analytics layer fills).
#include <functional>
#include <string>
#include <string_view>

#include "common/SharedTypes.h"

namespace tt {

class BoosterPurchase {
 public:
  // Failed: the profile could not be written (no store); nothing changed.
  enum class Result { NotEnoughCoins, AlreadyBought, Bought, Failed };

  struct Hooks {
    // "Buy" + type name to every analytics service, and separately to the limited set.
    std::function<void(std::string_view eventName)> TrackEvent;
    std::function<void(std::string_view eventName)> TrackLimitedEvent;
    // The one-time event of the purchase that lifts lifetime spending to the milestone.
    std::function<void(std::string_view reason, int amount)> TrackSpendCredits;
  };
  static Hooks& Events();

  explicit BoosterPurchase(BoosterType type);

  Result Buy();

  BoosterType boosterType() const { return _type; }
  int boosterPrice() const { return _price; }
  bool callOnce() const { return _callOnce; }
  // "Shop" + type name, the spend's item name.
  std::string ItemName() const;

 private:
  BoosterType _type;
  int _price;
  bool _callOnce = false;
};

}  // namespace tt
