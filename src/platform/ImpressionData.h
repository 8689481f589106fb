#pragma once
// ImpressionData: the ad network's record of one ad impression (what it earned, who served
// it), as its impression-data-ready event delivers it. A field the network did not fill is
// absent. ToString gives the record's text form for the debug log.
#include <optional>
#include <string>

namespace tt {

struct ImpressionData {
  std::optional<std::string> adUnit, adNetwork, country, instanceName, instanceId, placement, precision, ab,
      encryptedCPM, segmentName;
  std::optional<double> revenue, lifetimeRevenue;
  std::optional<int> conversionValue;

  std::string ToString() const;
};

}  // namespace tt
