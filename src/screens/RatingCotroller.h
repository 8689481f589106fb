#pragma once
// RatingCotroller: opens the game's store page and remembers that the player has rated
// (profile key "rate", 1 once rated). The page link is the setting "store_link_template"
// with "{0}" replaced by the setting "app_id"; an empty template means the build has no
// store page, and the popups then hide their rate buttons (HasStorePage).
//
//   if (tt::RatingCotroller::HasStorePage()) tt::RatingCotroller::Rate();
//   if (tt::RatingCotroller::isRated()) ...
//
// Rate always opens the page, rated before or not. The link goes through UrlOpener, which
// refuses anything but web and mail links.
#include <string>

namespace tt {

class RatingCotroller {
 public:
  static constexpr const char* kRateKey = "rate";
  static constexpr const char* kAppIdPlaceholder = "{0}";

  static bool isRated();
  static void Rate();
  static void RedirectRate();
  // The store page link, or empty when the build names no store page.
  static std::string StorePageLink();
  static bool HasStorePage() { return !StorePageLink().empty(); }
};

}  // namespace tt
