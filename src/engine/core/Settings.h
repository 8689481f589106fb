#pragma once
// Settings: the values a build carries (service endpoints, support address, store links,
// ad keys...), read at start from config/settings.json beside the binary or from the file
// given with --settings. Every key is declared once in Settings.cpp with its type and
// default; a file with an unknown key or a value of the wrong type is refused with one line
// naming the key and the file, values quoted (the game exits with code 2). Only a regular
// file of at most 1 MB is read, without blocking; a number out of range (1e400) or nesting
// deeper than BoundedJson's limit is refused the same way. An empty string switches the
// service it configures off.
//
//   if (auto err = eng::Settings::Load(path); !err.empty()) { print err; exit 2; }
//   std::string src = eng::Settings::GetString(eng::Settings::kRemoteValuesSource);
//
// Reading an undeclared key, or a key as the wrong type, logs an error and gives "", false
// or 0. A StaticState reset puts every value back to its default. Main thread only.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Settings {
 public:
  // The declared keys (the table in Settings.cpp says what each one means).
  static constexpr const char* kRemoteValuesSource = "remote_values_source";
  static constexpr const char* kServicesDependencyCheck = "services_dependency_check";
  static constexpr const char* kConsentRequired = "consent_required";
  static constexpr const char* kSupportEmail = "support_email";
  static constexpr const char* kStoreLinkTemplate = "store_link_template";
  static constexpr const char* kMoreGamesLink = "more_games_link";
  static constexpr const char* kAppId = "app_id";
  static constexpr const char* kLeaderboardId = "leaderboard_id";
  static constexpr const char* kAdAppKey = "ad_app_key";
  static constexpr const char* kAttributionKey = "attribution_key";
  static constexpr const char* kAdFillRate = "ad_fill_rate";
  static constexpr const char* kAdLoadLatency = "ad_load_latency";
  static constexpr const char* kAdShowFailRate = "ad_show_fail_rate";
  static constexpr const char* kAdCloseEarly = "ad_close_early";
  static constexpr const char* kNetworkAvailable = "network_available";
  static constexpr const char* kAdInterstitialSeconds = "ad_interstitial_seconds";
  static constexpr const char* kAdRewardedSeconds = "ad_rewarded_seconds";
  static constexpr const char* kAnalyticsKey = "analytics_key";
  static constexpr const char* kSocialAppId = "social_app_id";
  static constexpr const char* kAttributionAppId = "attribution_app_id";
  static constexpr const char* kConsentFormDelay = "consent_form_delay";
  static constexpr const char* kConsentTimeout = "consent_timeout";
  static constexpr const char* kIpLookupUrl = "ip_lookup_url";
  static constexpr const char* kServerTimeUrl = "server_time_url";
  static constexpr const char* kIpLookupKey = "ip_lookup_key";
  static constexpr const char* kServerTimeClockUrl = "server_time_clock_url";
  static constexpr const char* kServerTimeZoneUrl = "server_time_zone_url";
  static constexpr const char* kServerTimeZoneKey = "server_time_zone_key";
  static constexpr const char* kGamesServiceSignIn = "games_service_sign_in";
  // Values of kServicesDependencyCheck.
  static constexpr const char* kDependencyAvailable = "available";
  static constexpr const char* kDependencyFail = "fail";
  // Values of kGamesServiceSignIn.
  static constexpr const char* kSignInSucceed = "succeed";
  static constexpr const char* kSignInFail = "fail";

  enum class Type { String, Bool, Number };
  struct KeyInfo {
    std::string_view name;
    Type type;
    std::string_view meaning;
  };

  // Empty string on success, else the one-line error. Keys absent from the file keep their
  // defaults. Loading again replaces all values; a refused file changes none.
  static std::string Load(const std::filesystem::path& file);
  // The default file: config/settings.json beside the binary (or one level up, or in the
  // install's share folder); the first candidate when none exists.
  static std::filesystem::path DefaultFile();
  // Every declared key, in table order.
  static std::vector<KeyInfo> Declared();

  static std::string GetString(std::string_view key);
  static bool GetBool(std::string_view key);
  static double GetNumber(std::string_view key);
  // Test and tool hook: overrides one declared key (false if undeclared or wrong type;
  // range checks are not applied).
  static bool SetString(std::string_view key, std::string value);
  static bool SetBool(std::string_view key, bool value);
  static bool SetNumber(std::string_view key, double value);
};

}  // namespace eng
