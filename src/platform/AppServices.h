#pragma once
// AppServices: the stand-in for the phone build's app-services platform (the SDK behind
// analytics, remote values, sign-in, push messages and crash reports). It offers what the
// game's service start-up needs:
//
//   AppServices::CheckAndFixDependenciesAsync([](DependencyStatus s) { ... });   // main thread
//   AppServices::SignInAnonymouslyAsync([](const SignInResult& r) { r.userId; });
//   AppServices::SubscribeMessaging(onToken, onMessage);   // the push token arrives once
//   AppServices::HasUserPermission(kPostNotifications) / RequestUserPermission(...)
//   AppServices::CrashReporterLog("breadcrumb");
//
// The dependency check answers what the setting "services_dependency_check" says
// ("available", or "fail" to exercise the failure path). The anonymous user id and the push
// token are made once per install and kept in <save folder>/app_services.json. Checks,
// sign-in and the token run on worker threads; every completion is handed to the main
// thread through eng::MainThread, so callers never see another thread. A StaticState reset
// waits for running workers and drops their completions.
//
// There is no network here: push messages only arrive through DeliverMessage (tools, tests).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

class AppServices {
 public:
  static constexpr const char* kIdentityFileName = "app_services.json";
  static constexpr const char* kPostNotifications = "android.permission.POST_NOTIFICATIONS";

  enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
  };
  static const char* ToString(DependencyStatus status);

  struct SignInResult {
    enum class Status { Success, Failed, Cancelled };
    Status status = Status::Failed;
    std::string userId;
    std::string displayName;  // anonymous users have none
    std::string error;        // when Failed
  };
  struct Message {
    std::string from;
    std::string body;
  };
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const Message&)>;

  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  static void SignInAnonymouslyAsync(std::function<void(const SignInResult&)> done);
  // Replaces the messaging handlers; the install's push token is then delivered to onToken
  // (once per subscription, from a worker, on the main thread).
  static void SubscribeMessaging(TokenHandler onToken, MessageHandler onMessage);
  // Hands a message to the subscribed handler on the main thread (no network here).
  static void DeliverMessage(Message message);

  // Operating-system permissions (desktop: granted when requested, for this run).
  static bool HasUserPermission(std::string_view permission);
  static void RequestUserPermission(std::string_view permission);
  static int permissionRequests();

  // Crash-reporter breadcrumbs (any thread); kept in memory (last 64) and written to the log.
  static void CrashReporterLog(std::string_view line);
  static std::vector<std::string> CrashReporterBreadcrumbs();

  // Blocks until every worker started so far has finished (their completions stay queued).
  static void JoinWorkers();
};

}  // namespace tt
