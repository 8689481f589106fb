#pragma once
// BoosterData: one booster shop record as the shop shows it: which booster, its title,
// description, icon (a name of the UI icon set, eng::Icons) and price in coins. Records come
// from the "ShopBoosterData" asset (ShopBoosterData reads it); a plain value, copied freely.
#include <string>

#include "common/SharedTypes.h"

namespace tt {

struct BoosterData {
  BoosterType boosterType = BoosterType::Hint;
  std::string BoosterName;
  std::string BoosterDescritption;
  std::string BoosterImage;  // icon name, e.g. "lightbulb"
  int BoosterPrice = 90;     // coins
};

}  // namespace tt
