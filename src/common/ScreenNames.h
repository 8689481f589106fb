#pragma once
// The names screens are opened by: the object name of each screen (compared exactly).
namespace tt::ScreenNames {

inline constexpr const char* Home = "Home";
inline constexpr const char* Game = "Game";
inline constexpr const char* BoosterSelect = "StateBoosterSelect";
inline constexpr const char* Pause = "Pause";
inline constexpr const char* Adbreak = "StateAdbreak";
inline constexpr const char* TimeUp = "TimeUp";
inline constexpr const char* Fail = "Fail";
inline constexpr const char* StarMultiple = "StarMultiple";
inline constexpr const char* NewPackProgress = "NewPackProgress";
inline constexpr const char* NewPack = "NewPack";
inline constexpr const char* Clear = "Clear";
inline constexpr const char* Rating = "Rating";
inline constexpr const char* Setting = "Setting";
inline constexpr const char* Shop = "Shop";
inline constexpr const char* ShopBooster = "StateShopBooster";
inline constexpr const char* OpenChest = "OpenChest";
// The games service's leaderboard, shown in the game.
inline constexpr const char* Leaderboard = "Leaderboard";

// Every popup the screen machine holds (a test checks this against the built game scene):
// what --popup NAME may open.
inline constexpr const char* Popups[] = {BoosterSelect, TimeUp,   Fail,    StarMultiple, NewPackProgress,
                                         NewPack,       Clear,    Rating,  Setting,      Shop,
                                         ShopBooster,   OpenChest, Pause,  Adbreak,      Leaderboard};

}  // namespace tt::ScreenNames
