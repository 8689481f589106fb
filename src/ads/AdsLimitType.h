#pragma once
// AdsLimitType: which pacing rule AdsLimiter applies. Normal: time since the last
// full-screen ad anywhere; AdBreak: active play since the last ad or level start; Level: a
// level threshold.
namespace tt {

enum class AdsLimitType { AdBreak = 0, Normal = 1, Level = 2 };

}  // namespace tt
