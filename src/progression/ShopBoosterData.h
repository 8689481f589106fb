#pragma once
// ShopBoosterData: the booster shop's records, read once from the game resource
// "ShopBoosterData" (ShopBoosterData.json) on first use and kept for the run.
//
//   const BoosterData* d = ShopBoosterData::Instance().GetBoosterData(BoosterType::Magnet);
//   int price = ShopBoosterData::Instance().PriceOf(BoosterType::Magnet);   // 90 without a record
//
// The asset is { "boosterDatas": [ { "BoosterType": "Hint", "BoosterName": "Hint",
// "BoosterDescritption": "...", "BoosterImage": "lightbulb", "BoosterPrice": 90 }, ... ] }.
// Bad input never stops the shop: an entry whose type is not one of the four boosters is
// skipped, a bad field (wrong type, unknown icon, price outside kMinPrice..kMaxPrice) falls
// back to that booster's default, and a booster without any entry gets an all-default
// record; each problem is logged as a warning naming the entry and the field. A missing or
// unparsable file logs an error and every booster gets its defaults.
//
// Titles always pass through BoosterName(): a space goes before each capital that does not
// follow a space, so "ExtraTime" reads "Extra Time" and "Extra Time" stays as it is.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progression/BoosterData.h"

namespace tt {

class ShopBoosterData {
 public:
  static constexpr const char* kResourceName = "ShopBoosterData";
  static constexpr int kDefaultPrice = 90;  // coins, the price before (or without) a record
  static constexpr int kMinPrice = 1;
  static constexpr int kMaxPrice = 100000;
  static constexpr int kBoostersPerPurchase = 3;

  // The run's instance, loading the asset on first use.
  static const ShopBoosterData& Instance();
  // Parses asset text (tests, tools); the result always holds one record per booster.
  static ShopBoosterData Parse(std::string_view json);
  static ShopBoosterData Defaults();

  // The first record of the type, or nullptr.
  const BoosterData* GetBoosterData(BoosterType type) const;
  int PriceOf(BoosterType type) const;

  // The enumeration's name ("ExtraTime") and the title rule applied to any text.
  static std::string_view TypeName(BoosterType type);
  static std::optional<BoosterType> TypeFromName(std::string_view name);
  static std::string BoosterName(std::string_view name);
  static BoosterData DefaultRecord(BoosterType type);
  // The icon a booster shows where no record names one.
  static const char* DefaultIcon(BoosterType type);

  std::vector<BoosterData> boosterDatas;
};

}  // namespace tt
