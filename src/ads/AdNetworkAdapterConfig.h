#pragma once
// AdNetworkAdapterConfig: the ad network's account per platform (the app key) on top of the
// request loops' timing. The key is a build setting ("ad_app_key"); empty leaves ads off.
#include <string>

#include "ads/BaseAdapterConfig.h"

namespace tt {

struct PlatformConfig {
  std::string AppId;
};

struct AdNetworkAdapterConfig : BaseAdapterConfig {
  PlatformConfig Android;
  PlatformConfig iOS;
  const PlatformConfig& Platform() const { return Android; }
};

}  // namespace tt
