/*
 * Fans game events out to two channel lists and turns ad views and clicks, counted in the
 * preferences store, into milestone events. Awake reads the keys and builds the channels; Start
 * then supplies the address source that the analytics channel reads. An ordinary event goes first
 * to the limited list if its name is registered there, then gains the attribution id and goes to
 * the ordinary channels. The ad methods build on these same calls, so their events follow the same
 * routing. The limited-event map and the address source are shared by the whole class and sit
 * outside the instance, so they can be set before a manager exists.
 */
#include "analytics/TrackingManager.h"

#include <algorithm>
#include <initializer_list>

#include "analytics/AnalyticsServiceChannel.h"
#include "analytics/AttributionChannel.h"
#include "analytics/SocialNetworkChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/storage/Prefs.h"
#include "services/IPDetector.h"

namespace tt {
namespace {

struct TrackingState {
  std::map<std::string, bool> limitedEvents;
  std::function<std::string()> addressSource;
  void Reset() { *this = TrackingState(); }
};
// Built on first call, so code running during static initialisation can use it whatever the order
// of the source files.
TrackingState& S() {
  static TrackingState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });

bool In(int value, std::initializer_list<int> milestones) {
  return std::find(milestones.begin(), milestones.end(), value) != milestones.end();
}

constexpr const char* kAdTypeParameter = "af_adrev_ad_type";

}  // namespace

void TrackingManager::SetLimitedEventList(std::map<std::string, bool> input) {
  (void)registered;
  S().limitedEvents = std::move(input);
}
const std::map<std::string, bool>& TrackingManager::LimitedEventList() { return S().limitedEvents; }
std::function<std::string()>& TrackingManager::AddressSource() { return S().addressSource; }

const char* TrackingManager::AdsTypeName(AdsType type) {
  switch (type) {
    case AdsType::Banner: return "Banner";
    case AdsType::Interstitial: return "Interstitial";
    case AdsType::RewardedVideo: return "RewardedVideo";
  }
  return "";
}

void TrackingManager::Awake() {
  AppflyerKey = eng::Settings::GetString(eng::Settings::kAttributionKey);
  AppflyerAppId = eng::Settings::GetString(eng::Settings::kAttributionAppId);
  // The keys must be in place before InitTracking, which passes them to the attribution channel,
  // and the old id is dropped so that only a channel that starts can supply one.
  appsflyerId_.reset();
  InitTracking();
  gameObject().SetDontDestroyOnLoad(true);
}

void TrackingManager::Start() {
  // The device's public address, looked up once on this object's routines; until it answers
  // (or with the lookup off and nothing stored) events go without "ip".
  if (!S().addressSource) S().addressSource = [] { return IPDetector::Instance().GetIPAddress(); };
  IPDetector::Instance().RequestIP(*this);
}

void TrackingManager::InitTracking() {
  // A second call would append the same kinds of channel again and send each event twice, so it
  // returns early.
  if (built_) return;
  built_ = true;
  attribution_ = std::make_shared<AttributionChannel>();
  LimitedAnalytics.push_back(attribution_);
  attribution_->Init({AppflyerKey, AppflyerAppId});
  // The id stays unset when attribution did not start, and ordinary events then carry no id
  // parameter.
  if (attribution_->InitSuccess()) appsflyerId_ = attribution_->UDID();

  social_ = std::make_shared<SocialNetworkChannel>();
  Analytics.push_back(social_);
  social_->Init({eng::Settings::GetString(eng::Settings::kSocialAppId)});

  // The address is read per event: the lookup may answer later in the run.
  analytics_ = std::make_shared<AnalyticsServiceChannel>([] {
    const auto& source = S().addressSource;
    return source ? source() : std::string();
  });
  Analytics.push_back(analytics_);
  analytics_->Init({eng::Settings::GetString(eng::Settings::kAnalyticsKey)});
}

// Goes through the parameter overload, even with nothing to send, so that the attribution id can
// still be added.
void TrackingManager::TrackEvent(std::string_view eventName) { TrackEvent(eventName, EventParameters{}); }

void TrackingManager::TrackEvent(std::string_view eventName, EventParameters parameters) {
  // Being a key in the map is enough; the bool stored with it is not read. The call copies the
  // parameters before the id is added, so the limited channels get the event without it.
  if (S().limitedEvents.contains(std::string(eventName))) TrackLimitedEvent(eventName, parameters);
  if (appsflyerId_) parameters[kAppsflyerIdParameter] = *appsflyerId_;
  // The channels share one parameters object by reference, so whatever one channel changes in it
  // is seen by the next in the list.
  for (auto& channel : Analytics) channel->TrackEvent(eventName, parameters);
}

void TrackingManager::TrackEvent(std::string_view eventName, std::string_view key, std::string_view value) {
  TrackEvent(eventName, EventParameters{{std::string(key), std::string(value)}});
}

void TrackingManager::TrackLimitedEvent(std::string_view eventName, EventParameters parameters) {
  for (auto& channel : LimitedAnalytics) channel->TrackEvent(eventName, parameters);
}

void TrackingManager::TrackLimitedEvent(std::string_view eventName) {
  for (auto& channel : LimitedAnalytics) channel->TrackEvent(eventName);
}

void TrackingManager::TrackAdsShow(AdsType adsType) {
  int i = eng::Prefs::GetInt(interAdView);
  int r = eng::Prefs::GetInt(rewardAdView);
  switch (adsType) {
    case AdsType::RewardedVideo:
      TrackEvent("ADS_REWARD_SHOW");
      // The prefix increment also updates the local count, so the milestone checks below include
      // this showing.
      eng::Prefs::SetInt(rewardAdView, ++r);
      break;
    case AdsType::Interstitial:
      TrackEvent("ADS_INTERSTITIAL_SHOW");
      eng::Prefs::SetInt(interAdView, ++i);
      break;
    case AdsType::Banner:
      TrackEvent("ADS_BANNER_SHOW");
      break;
  }
  TrackLimitedEvent("af_ad_view", {{kAdTypeParameter, std::string(AdsTypeName(adsType))}});
  // With 3 interstitials and 1 rewarded video stored, another interstitial makes i 4 and t 5,
  // which sends "ad_view_5" to the ordinary channels and "ad_views_5" to the limited ones.
  const int t = i + r;
  if (In(t, {5, 10, 15, 20, 25, 30, 35})) {
    TrackEvent(eng::Concat("ad_view_", t));
    TrackLimitedEvent(eng::Concat("ad_views_", t));
  }
  if (adsType == AdsType::RewardedVideo && In(r, {5, 10, 15, 20, 25, 30, 35, 40})) {
    TrackEvent(eng::Concat("ad_views_reward_", r));
    TrackLimitedEvent(eng::Concat("ad_views_reward_", r));
  }
  if (adsType == AdsType::Interstitial && In(i, {5, 10, 15, 20, 25, 30, 35})) {
    TrackEvent(eng::Concat("ad_views_inters_", i));
    TrackLimitedEvent(eng::Concat("ad_views_inters_", i));
  }
}

void TrackingManager::TrackAdsClick(AdsType adsType) {
  const int a = eng::Prefs::GetInt(adClicks) + 1;
  // The total over all ad types is stored before its milestone is sent, so a channel that throws
  // does not lose the click.
  eng::Prefs::SetInt(adClicks, a);
  if (In(a, {1, 5, 8, 10, 15, 20, 25, 30})) TrackEvent(eng::Concat("ad_clicks_", a));
  int ic = eng::Prefs::GetInt(interAdClick);
  int rc = eng::Prefs::GetInt(rewardAdClick);
  switch (adsType) {
    case AdsType::Banner:
      TrackEvent("ADS_BANNER_CLICK");
      break;
    case AdsType::RewardedVideo:
      eng::Prefs::SetInt(rewardAdClick, ++rc);
      TrackEvent("ADS_REWARD_CLICK");
      break;
    case AdsType::Interstitial:
      eng::Prefs::SetInt(interAdClick, ++ic);
      TrackEvent("ADS_INTERSTITIAL_CLICK");
      break;
  }
  if (In(ic, {3, 5, 10, 15, 20, 30})) TrackEvent(eng::Concat("Interstitial_Click_", ic));
  if (In(rc, {3, 5, 10, 15, 20, 30})) TrackEvent(eng::Concat("Reward_Click_", rc));
  TrackLimitedEvent("af_ad_click", {{kAdTypeParameter, std::string(AdsTypeName(adsType))}});
}

void TrackingManager::TrackAdsComplete(AdsType adsType, std::string_view reason) {
  const char* name = adsType == AdsType::Banner         ? "ADS_BANNER_COMPLETE"
                     : adsType == AdsType::Interstitial ? "ADS_INTERSTITIAL_COMPLETE"
                                                        : "ADS_REWARD_COMPLETE";
  TrackEvent(name, "location", reason);
  TrackLimitedEvent("ad_complete", {{"ad_type", std::string(AdsTypeName(adsType))}});
}

void TrackingManager::TrackShowInterFail(std::string_view location) {
  if (shoudTrackInterShowFail) TrackEvent(kShowInterFailEvent, "reason", location);
}

void TrackingManager::OnApplicationPause(bool pauseStatus) {
  // Only the ordinary channels hear of a pause; the attribution channel is not told.
  for (auto& channel : Analytics) channel->ApplicationOnPause(pauseStatus);
}

void TrackingManager::Flush() {
  // The channel pointers are null before InitTracking, and a channel's log can be null too, so
  // both are checked.
  for (AnalyticsEventLog* log : {analytics_ ? analytics_->log() : nullptr, social_ ? social_->log() : nullptr,
                                 attribution_ ? attribution_->log() : nullptr})
    if (log) log->Flush();
}

}  // namespace tt
