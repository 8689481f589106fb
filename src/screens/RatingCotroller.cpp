/*
 * Rate opens the store link and then stores the rated flag, which is written only when it does not
 * already read as 1. An empty link is never passed to the opener.
 */
#include "screens/RatingCotroller.h"

#include <string_view>

#include "engine/core/Settings.h"
#include "engine/storage/Prefs.h"
#include "platform/UrlOpener.h"

namespace tt {

bool RatingCotroller::isRated() { return eng::Prefs::GetInt(kRateKey, 0) == 1; }

void RatingCotroller::Rate() {
  RedirectRate();
  if (!isRated()) eng::Prefs::SetInt(kRateKey, 1);
}

void RatingCotroller::RedirectRate() {
  const std::string link = StorePageLink();
  if (!link.empty()) UrlOpener::OpenURL(link);
}

std::string RatingCotroller::StorePageLink() {
  const std::string tmpl = eng::Settings::GetString(eng::Settings::kStoreLinkTemplate);
  // The package identifier is part of a URL: escaped, so a setting cannot change the link's shape.
  const std::string appId = UrlOpener::Escape(eng::Settings::GetString(eng::Settings::kAppId));
  const std::string_view mark = kAppIdPlaceholder;
  std::string link;
  size_t from = 0;
  // Replaces every occurrence, or copies a template without the mark unchanged. For "a{0}b" the
  // mark is at 1, so "a" and the id are appended, from becomes 4 and the tail "b" follows.
  for (size_t at = tmpl.find(mark); at != std::string::npos; at = tmpl.find(mark, from)) {
    link.append(tmpl, from, at - from).append(appId);
    from = at + mark.size();
  }
  link.append(tmpl, from);
  return link;
}

}  // namespace tt
