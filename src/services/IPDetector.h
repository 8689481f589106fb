#pragma once
// IPDetector: the device's public IP address for this run, learnt once from an
// IP-geolocation web service and handed to the analytics channel. The last valid address
// ever received is kept in the preferences store ("current_ip") and stands in whenever the
// lookup fails, answers something that is not an address, or is switched off.
//
//   tt::IPDetector::Instance().RequestIP(trackingManager);   // once, by its creator
//   std::string ip = tt::IPDetector::Instance().GetIPAddress(); // "" until known / if none
//
// The service is the setting ip_lookup_url (an https base URL; the game asks <url>/json with
// the access key ip_lookup_key as query parameter "key"); an empty URL switches the lookup
// off. The routine runs on the host component given to RequestIP and ends with it. Nothing
// repeats the lookup during the run. Main thread only.
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace eng {
class Component;
}

namespace tt {

class IPDetector : public std::enable_shared_from_this<IPDetector> {
 public:
  static constexpr const char* kPrefCurrentIp = "current_ip";
  static constexpr const char* kLookupPath = "/json";
  static constexpr const char* kKeyParameter = "key";
  static constexpr const char* kAddressField = "query";
  static constexpr size_t kKeyLength = 15;
  static constexpr double kTimeoutSeconds = 10.0;

  // The class-wide instance, made on first use; SetInstance replaces it (tests). A
  // StaticState reset drops it. Detectors are made with std::make_shared.
  static IPDetector& Instance();
  static void SetInstance(std::shared_ptr<IPDetector> instance);

  // The address for this run: empty until the lookup has ended.
  std::string ipAddress;
  bool requested() const { return _requested; }
  bool finished() const { return _finished; }

  void RequestIP(eng::Component& host);
  std::string GetIPAddress() const;
  bool IsIPAddress() const;
  static bool IsIPAddress(const std::string& text);
  static void SetIPAddressToPlayerData(const std::string& ip);
  static std::string GetIPAddressFromPlayerData();

 private:
  static eng::Routine C_RequestIP(std::shared_ptr<IPDetector> self);
  // The address from the service's JSON answer, or empty.
  static std::string AddressFromAnswer(const std::string& body);
  void FallBackToStored();

  bool _requested = false;
  bool _finished = false;
};

}  // namespace tt
