#pragma once
// ProgressionScreens: the screen names the chests, packs and shops open, as the screen
// state machine knows them.
namespace tt {

struct ProgressionScreens {
  static constexpr const char* OpenChest = "OpenChest";
  static constexpr const char* NewPackProgress = "NewPackProgress";
  static constexpr const char* NewPack = "NewPack";
  static constexpr const char* Clear = "Clear";
  static constexpr const char* Shop = "Shop";
  static constexpr const char* ShopBooster = "StateShopBooster";
};

}  // namespace tt
