/*
 * Looks up the per-build strings in eng::Settings on every call, keeping no copy here, and returns
 * them by value.
 */
#include "common/Constant.h"

#include "engine/core/Settings.h"

namespace tt {

std::string Constant::LB_LEVEL_COMPLETE() { return eng::Settings::GetString(eng::Settings::kLeaderboardId); }
std::string Constant::ANDROID_RATING_URI() { return eng::Settings::GetString(eng::Settings::kStoreLinkTemplate); }
std::string Constant::APP_ID() { return eng::Settings::GetString(eng::Settings::kAppId); }

}  // namespace tt
