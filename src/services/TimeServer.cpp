#include "services/TimeServer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Clock.h"
#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Strings.h"
#include "platform/WebRequest.h"
#include "services/Utility.h"

namespace tt {
namespace {

// The path constants begin with a slash, so trailing ones are cut here; a setting made only of
// slashes ends up empty and counts as off.
std::string Base(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

bool IsAlphanumeric(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::string ZoneUrl() {
  const std::string base = Base(eng::Settings::GetString(eng::Settings::kServerTimeZoneUrl));
  if (base.empty()) return {};
  const std::string key = eng::Settings::GetString(eng::Settings::kServerTimeZoneKey);
  // The key goes into the query: anything but letters and digits could reshape it.
  if (key.empty() || !IsAlphanumeric(key)) {
    eng::Log::Error("time server: the time-zone service needs a key of letters and digits, server off");
    return {};
  }
  if (key.size() != TimeServer::kZoneKeyLength) eng::Log::Warning("time server: time-zone key has an unexpected length");
  return eng::Concat(base, TimeServer::kZonePath, "?key=", key, '&', TimeServer::kZoneQuery);
}

std::optional<double> Number(const nlohmann::json& v) {
  if (v.is_number()) return v.get<double>();
  if (!v.is_string()) return std::nullopt;
  const std::string& s = v.get_ref<const std::string&>();
  double d = 0;
  const auto [ptr, ec] = eng::FromChars(s.data(), s.data() + s.size(), d);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return d;
}

}  // namespace

void TimeServer::Awake() { FillServerInfo(); }

void TimeServer::FillServerInfo() {
  // An empty base stays empty instead of becoming a bare path, because an empty URL is what marks
  // a server as off.
  auto url = [](const char* key, const char* path) {
    const std::string base = Base(eng::Settings::GetString(key));
    return base.empty() ? base : base + path;
  };
  mServerInfo[0] = {url(eng::Settings::kServerTimeUrl, kWorldTimePath), kWorldTimeField, TimeTypeFormat::Second};
  mServerInfo[1] = {url(eng::Settings::kServerTimeClockUrl, kWorldClockPath), kWorldClockField, TimeTypeFormat::FileTime};
  mServerInfo[2] = {ZoneUrl(), kZoneField, TimeTypeFormat::Second};
  mBeginDefaultTime = DateTime::UnixEpoch();
}

bool TimeServer::anyServer() const {
  return std::any_of(mServerInfo.begin(), mServerInfo.end(), [](const auto& s) { return !s.ServerURL.empty(); });
}

void TimeServer::Start() {
  if (anyServer()) StartRoutine(CRRequestServerTime());
}

// Before the first answer the offset is 0, so this reads 1970-01-01 plus the time since start-up;
// IsServerTime tells the two cases apart.
DateTime TimeServer::CurrentDateTime() const {
  const double seconds = mOffsetTime + eng::Time::Main().unscaledTimeAsDouble();
  return mBeginDefaultTime + TimeSpan(static_cast<int64_t>(std::llround(seconds * DateTime::kTicksPerSecond)));
}

std::optional<double> TimeServer::ParseServerSeconds(const std::string& body, const TimerServerFormat& server) {
  const auto json = eng::BoundedJson::ParseOrDiscarded(body);
  if (!json.is_object()) return std::nullopt;
  const auto it = json.find(server.TimeField);
  if (it == json.end()) return std::nullopt;
  const auto value = Number(*it);
  if (!value) return std::nullopt;
  const double perSecond = static_cast<double>(DateTime::kTicksPerSecond);
  switch (server.SecondTypeFormat) {
    case TimeTypeFormat::Second: return *value;
    case TimeTypeFormat::Tick: return *value / perSecond;
    case TimeTypeFormat::FileTime:
      return *value / perSecond - static_cast<double>(DateTime::kUnixEpochTicks - DateTime::kFileTimeEpochTicks) / perSecond;
  }
  return std::nullopt;
}

// An answer of 1700000000 at clock 20 stores 1699999980, so at clock 50 the time reads 1700000030.
// A later failure clears only mIsTimeUpdated, so CurrentDateTime goes on from the last offset.
void TimeServer::OnServerTime(double unixSeconds) {
  mIsServerTime = mIsTimeUpdated = true;
  mOffsetTime = unixSeconds - eng::Time::Main().unscaledTimeAsDouble();
  _currentTime = CurrentDateTime();
}

eng::Routine TimeServer::CRRequestServerTime() {
  for (;;) {
    while (!Utility::HasInternet()) co_await eng::WaitRealtime(kOfflineRetrySeconds);
    if (mCurrentServerIndex < 0 || mCurrentServerIndex >= kServerCount) co_return;
    const TimerServerFormat server = mServerInfo[mCurrentServerIndex];
    std::optional<double> seconds;
    // A server that is off takes the failure path too, wait included: with only the third
    // configured, two 5 s waits come before the first request.
    if (!server.ServerURL.empty()) {
      auto request = WebRequest::Get(server.ServerURL, kTimeoutSeconds);
      // A raw pointer in the predicate: the frame's shared pointer keeps the request alive.
      const WebRequest* pending = request.get();
      co_await eng::WaitUntil([pending] { return pending->isDone(); });
      if (request->result().ok) seconds = ParseServerSeconds(request->result().body, server);
      else eng::Log::Info(eng::Concat("time server: ", request->result().error));
    }
    if (!seconds) {
      mIsTimeUpdated = false;
      // The index moves only on failure, so a server that answered is asked again at the next
      // refresh; going from 2 back to 0 brings the longer wait.
      mCurrentServerIndex = (mCurrentServerIndex + 1) % kServerCount;
      co_await eng::WaitRealtime(mCurrentServerIndex == 0 ? kWrappedRetrySeconds : kNextServerSeconds);
      continue;
    }
    OnServerTime(*seconds);
    co_await eng::WaitRealtime(kRefreshSeconds);
  }
}

void TimeServer::Update() {
  if (!mIsTimeUpdated) return;
  // While the last request has failed this reading stands still, unlike CurrentDateTime. The part
  // of a tick lost in each cast does not build up past the next good answer.
  _currentTime = _currentTime + TimeSpan(static_cast<int64_t>(eng::Time::unscaledDeltaTime() * DateTime::kTicksPerSecond));
  if (eng::Log::enabled()) {
    eng::Log::Info(eng::Concat("server time: ", _currentTime.year(), '-', _currentTime.month(), '-', _currentTime.day(), ' ',
                               _currentTime.hour(), ':', _currentTime.minute(), ':', _currentTime.second()));
  }
}

}  // namespace tt
