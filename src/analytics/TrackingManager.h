#pragma once
// TrackingManager: the one entry point for analytics. It owns the channels (the analytics
// service and the social network receive ordinary events, in that list order; the
// attribution service receives the limited events), adds the attribution id to ordinary
// events, and keeps the ad view and click counters that turn into milestone events.
//
//   go.AddComponent<tt::TrackingManager>();                  // builds and starts the channels
//   tt::TrackingManager::I()->TrackEvent("START", "level", "3");
//   tt::TrackingManager::I()->TrackLimitedEvent("Rated");
//   tt::TrackingManager::I()->TrackAdsShow(tt::AdsType::Interstitial);
//
// Keys come from the settings (analytics_key, social_app_id, attribution_key +
// attribution_app_id); an empty one leaves its channel off, so a build without keys reports
// nothing. The ad counters live in the preferences store. The device's public address comes
// from the AddressSource hook (unset when the manager wakes: the IP lookup, IPDetector, which
// the manager starts). A channel that throws aborts the fan-out of
// that one event and the exception reaches the caller. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/EventParameters.h"
#include "analytics/IAnalytic.h"
#include "common/SharedTypes.h"
#include "engine/core/Singleton.h"

namespace tt {

class AnalyticsServiceChannel;
class SocialNetworkChannel;
class AttributionChannel;

class TrackingManager : public eng::SingletonMono<TrackingManager> {
 public:
  // Preference keys of the ad counters.
  static constexpr const char* interAdView = "InterAdView";
  static constexpr const char* rewardAdView = "RewardAdView";
  static constexpr const char* adClicks = "AdClicks";
  static constexpr const char* interAdClick = "InterAdClick";
  static constexpr const char* rewardAdClick = "RewardAdClick";

  static constexpr const char* kAppsflyerIdParameter = "appsflyer_id";
  static constexpr const char* kShowInterFailEvent = "ShowInterFail";

  // Whether "ShowInterFail" is reported (a scene setting).
  bool shoudTrackInterShowFail = true;
  std::string AppflyerKey, AppflyerAppId;
  std::vector<std::shared_ptr<IAnalytic>> Analytics;
  std::vector<std::shared_ptr<IAnalytic>> LimitedAnalytics;

  // Events that also go to the limited channels when tracked ordinarily.
  static void SetLimitedEventList(std::map<std::string, bool> input);
  static const std::map<std::string, bool>& LimitedEventList();
  // The device's public address ("" while unknown); filled by the address lookup.
  static std::function<std::string()>& AddressSource();

  const std::optional<std::string>& AppsflyerID() const { return appsflyerId_; }

  void InitTracking();
  void TrackEvent(std::string_view eventName);
  void TrackEvent(std::string_view eventName, EventParameters parameters);
  void TrackEvent(std::string_view eventName, std::string_view key, std::string_view value);
  void TrackLimitedEvent(std::string_view eventName, EventParameters parameters);
  void TrackLimitedEvent(std::string_view eventName);

  void TrackAdsShow(AdsType adsType);
  void TrackAdsClick(AdsType adsType);
  void TrackAdsComplete(AdsType adsType, std::string_view reason);
  void TrackShowInterFail(std::string_view location);

  void OnApplicationPause(bool pauseStatus) override;

  // The channels by role (null before InitTracking).
  AnalyticsServiceChannel* analyticsService() const { return analytics_.get(); }
  SocialNetworkChannel* socialNetwork() const { return social_.get(); }
  AttributionChannel* attribution() const { return attribution_.get(); }
  // Waits until every channel's log is on disk (tests, tools, shutdown).
  void Flush();

  static const char* AdsTypeName(AdsType type);

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::optional<std::string> appsflyerId_;
  std::shared_ptr<AnalyticsServiceChannel> analytics_;
  std::shared_ptr<SocialNetworkChannel> social_;
  std::shared_ptr<AttributionChannel> attribution_;
  bool built_ = false;
};

}  // namespace tt
