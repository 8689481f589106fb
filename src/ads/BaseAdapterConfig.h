#pragma once
// BaseAdapterConfig: the request loops' timing, set on the ads facade's scene object.
namespace tt {

struct BaseAdapterConfig {
  virtual ~BaseAdapterConfig() = default;
  float AdsFirstDelayTime = 10.f;   // seconds before the loops' first request
  float AdsRequestInterval = 30.f;  // kept for the configuration; the loops do not read it
};

}  // namespace tt
