#include "services/IPDetector.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/storage/Prefs.h"
#include "platform/WebRequest.h"

namespace tt {
namespace {

struct DetectorState {
  std::shared_ptr<IPDetector> instance;
};
DetectorState& S() {
  static DetectorState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S() = DetectorState{}; });

enum class Family { None, V4, V6 };
Family FamilyOf(const std::string& text) {
  // Sixteen bytes hold the larger of the two results, an IPv6 address; IPv4 needs four.
  unsigned char buffer[16];
  if (inet_pton(AF_INET, text.c_str(), buffer) == 1) return Family::V4;
  if (inet_pton(AF_INET6, text.c_str(), buffer) == 1) return Family::V6;
  return Family::None;
}

bool IsAlphanumeric(const std::string& s) {
  // The parameter is unsigned char because isalnum is undefined for negative values. An empty
  // string would pass, but the caller has already returned for it.
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// <base>/json?key=<key>; a key that is not plain letters and digits is left off rather than
// let it reshape the query.
std::string LookupUrl(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  // Trailing slashes are gone by now, so a base written with or without them gives a single slash
  // before "json".
  std::string url = base + IPDetector::kLookupPath;
  const std::string key = eng::Settings::GetString(eng::Settings::kIpLookupKey);
  if (key.empty()) return url;
  if (!IsAlphanumeric(key)) {
    eng::Log::Error("ip lookup: access key is not letters and digits, sent without it");
    return url;
  }
  // An unexpected length is only reported; the key is still sent.
  if (key.size() != IPDetector::kKeyLength) eng::Log::Warning("ip lookup: access key has an unexpected length");
  return eng::Concat(url, '?', IPDetector::kKeyParameter, '=', key);
}

}  // namespace

IPDetector& IPDetector::Instance() {
  (void)registered;
  if (!S().instance) S().instance = std::make_shared<IPDetector>();
  return *S().instance;
}

// Passing null makes the next Instance() call create a new detector.
void IPDetector::SetInstance(std::shared_ptr<IPDetector> instance) { S().instance = std::move(instance); }

void IPDetector::RequestIP(eng::Component& host) {
  if (_requested) return;  // once per run
  // Set before the routine starts and not cleared on failure, so a failed lookup is not repeated
  // by this detector. A replacement detector has its own flag and may ask again.
  _requested = true;
  // The routine holds the detector, so replacing the instance mid-lookup leaves it valid.
  host.StartRoutine(C_RequestIP(shared_from_this()));
}

// Static with the shared pointer passed by value: the coroutine frame owns a copy, whereas a
// member coroutine would hold only a bare this pointer across the wait.
eng::Routine IPDetector::C_RequestIP(std::shared_ptr<IPDetector> self) {
  const std::string base = eng::Settings::GetString(eng::Settings::kIpLookupUrl);
  if (base.empty()) {
    self->FallBackToStored();
    co_return;
  }
  auto request = WebRequest::Get(LookupUrl(base), kTimeoutSeconds, /*requireTls=*/true);
  // A raw pointer in the predicate: the frame's shared pointer keeps the request alive.
  const WebRequest* pending = request.get();
  co_await eng::WaitUntil([pending] { return pending->isDone(); });
  if (!request->result().ok) {
    eng::Log::Warning(eng::Concat("ip lookup: ", request->result().error));
    self->FallBackToStored();
    co_return;
  }
  const std::string address = AddressFromAnswer(request->result().body);
  // Checked before anything is stored, so an unusable answer cannot replace the last good address
  // in the preferences.
  if (!IsIPAddress(address)) {
    eng::Log::Warning("ip lookup: the answer holds no address, using the last known one");
    self->FallBackToStored();
    co_return;
  }
  self->ipAddress = address;
  // Writes to the store only when the address has changed.
  if (address != GetIPAddressFromPlayerData()) SetIPAddressToPlayerData(address);
  self->_finished = true;
}

std::string IPDetector::AddressFromAnswer(const std::string& body) {
  const auto json = eng::BoundedJson::ParseOrDiscarded(body);
  if (!json.is_object()) return {};
  const auto it = json.find(kAddressField);
  return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void IPDetector::FallBackToStored() {
  ipAddress = GetIPAddressFromPlayerData();
  // Finished means the lookup has ended, not that an address was found; ipAddress may be empty
  // here.
  _finished = true;
}

bool IPDetector::IsIPAddress(const std::string& text) { return FamilyOf(text) != Family::None; }

bool IPDetector::IsIPAddress() const {
  const Family family = FamilyOf(ipAddress);
  // Logs the family on each call, so GetIPAddress() writes a log line whenever it has an address
  // to return.
  if (family != Family::None) eng::Log::Info(family == Family::V4 ? "ip address: IPv4" : "ip address: IPv6");
  return family != Family::None;
}

std::string IPDetector::GetIPAddress() const { return IsIPAddress() ? ipAddress : std::string(); }

void IPDetector::SetIPAddressToPlayerData(const std::string& ip) { eng::Prefs::SetString(kPrefCurrentIp, ip); }
std::string IPDetector::GetIPAddressFromPlayerData() { return eng::Prefs::GetString(kPrefCurrentIp); }

}  // namespace tt
