#pragma once
// IAnalytic: one analytics channel, an adapter onto one analytics service. TrackingManager
// owns the channels and fans every event out to them; each channel decides how values are
// sent and whether it is running at all (a channel whose key setting is empty stays off).
//
//   channel.Init({key});
//   channel.TrackEvent("START", params);
#include <string>
#include <string_view>
#include <vector>

#include "analytics/EventParameters.h"

namespace tt {

class IAnalytic {
 public:
  virtual ~IAnalytic() = default;
  // The channel's service has been started.
  virtual bool InitSuccess() const = 0;
  virtual void SetInitSuccess(bool value) = 0;
  // Channel-specific arguments (keys and ids from the settings).
  virtual void Init(const std::vector<std::string>& args) = 0;
  virtual void TrackEvent(std::string_view eventName, EventParameters& parameters) = 0;
  virtual void TrackEvent(std::string_view eventName) = 0;
  virtual void ApplicationOnPause(bool paused) = 0;
};

}  // namespace tt
