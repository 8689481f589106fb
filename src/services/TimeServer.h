#pragma once
// TimeServer: a network clock. It asks a list of three time servers in turn, and once one
// answers, CurrentDateTime follows the server's time (the answer plus the real time passed
// since) instead of the device clock, which the player can set by hand.
//
//   scene.CreateGameObject("TimeServer").AddComponent<tt::TimeServer>();
//   if (tt::TimeServer::I()->IsServerTime()) t = tt::TimeServer::I()->CurrentDateTime();
//
// The servers are settings (server_time_url, server_time_clock_url, server_time_zone_url and
// the zone service's key server_time_zone_key); an empty URL switches that server off, and
// with all three off the request routine does not start. On failure the next server is tried
// after 5 s (30 s after the list wraps round); a good answer is refreshed every 300 s. While
// the device has no network it checks again every 30 s. Nothing in the game reads the time
// yet: each frame with a fresh answer the clock's reading goes to the debug log.
#include <array>
#include <optional>
#include <string>

#include "engine/core/Singleton.h"
#include "services/DateTime.h"
#include "services/TimerServerFormat.h"

namespace tt {

class TimeServer : public eng::SingletonMono<TimeServer> {
 public:
  static constexpr int kServerCount = 3;
  static constexpr float kOfflineRetrySeconds = 30.f;
  static constexpr float kNextServerSeconds = 5.f;
  static constexpr float kWrappedRetrySeconds = 30.f;
  static constexpr float kRefreshSeconds = 300.f;
  static constexpr double kTimeoutSeconds = 10.0;
  // Paths and fields of the three services, in the order they are tried.
  static constexpr const char* kWorldTimePath = "/api/ip";
  static constexpr const char* kWorldTimeField = "unixtime";
  static constexpr const char* kWorldClockPath = "/api/json/utc/now";
  static constexpr const char* kWorldClockField = "currentFileTime";
  static constexpr const char* kZonePath = "/v2.1/get-time-zone";
  static constexpr const char* kZoneQuery = "format=json&by=zone&zone=Atlantic%2FAzores";
  static constexpr const char* kZoneField = "timestamp";
  static constexpr size_t kZoneKeyLength = 12;

  std::array<TimerServerFormat, kServerCount> mServerInfo;
  int mCurrentServerIndex = 0;
  bool mIsTimeUpdated = false;
  bool mIsServerTime = false;
  double mOffsetTime = 0;  // server seconds since the Unix epoch minus real time since start-up
  DateTime mBeginDefaultTime = DateTime::UnixEpoch();

  bool IsServerTime() const { return mIsServerTime; }
  DateTime CurrentDateTime() const;
  // The clock's reading as last refreshed by Update (while the last request succeeded).
  DateTime currentTime() const { return _currentTime; }
  // Whether any server is configured (the routine runs only then).
  bool anyServer() const;

  // The server time in an answer, as seconds since the Unix epoch; none when the body is not
  // a JSON object holding field as a number (or numeric text).
  static std::optional<double> ParseServerSeconds(const std::string& body, const TimerServerFormat& server);

  eng::Routine CRRequestServerTime();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void FillServerInfo();
  void OnServerTime(double unixSeconds);
  DateTime _currentTime;
};

}  // namespace tt
