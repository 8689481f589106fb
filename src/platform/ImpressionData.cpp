/*
 * Writes an ad impression as a text label followed by compact JSON, in the order of the put calls.
 */
#include "platform/ImpressionData.h"

#include <nlohmann/json.hpp>

namespace tt {

std::string ImpressionData::ToString() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  auto put = [&](const char* key, const auto& field) {
    // Absent fields leave no key, while a present zero is kept: only revenue 0.0 gives
    // {"revenue":0.0}.
    if (field) j[key] = *field;
  };
  put("adUnit", adUnit);
  put("adNetwork", adNetwork);
  put("country", country);
  put("instanceName", instanceName);
  put("instanceId", instanceId);
  put("placement", placement);
  put("precision", precision);
  put("ab", ab);
  put("encryptedCPM", encryptedCPM);
  put("segmentName", segmentName);
  put("revenue", revenue);
  put("lifetimeRevenue", lifetimeRevenue);
  put("conversionValue", conversionValue);
  return "ImpressionData " + j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace tt
