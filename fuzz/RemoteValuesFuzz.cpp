// Remote values from any text: the document reader, then the same values served as the
// service's defaults and read, validated and derived by the tuning-values reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "levels/LevelFailSupporter.h"
#include "levels/RemoteConfigMgr.h"
#include "platform/RemoteConfigService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto values = tt::RemoteConfigService::ParseValues(text);
  if (!values) return 0;
  nlohmann::ordered_json defaults = nlohmann::ordered_json::object();
  for (const auto& [k, v] : *values) {
    tt::RemoteConfigValue value(v, tt::RemoteConfigValue::Source::Remote);
    (void)value.BooleanValue();
    (void)value.LongValue();
    (void)value.DoubleValue();
    defaults[k] = v;
  }
  tt::RemoteConfigMgr::ResetStatics();
  tt::RemoteConfigService::SetDefaults(defaults);
  tt::RemoteConfigMgr::ReadValues();
  for (int left : {-1, 0, 1, 40, 41, 1 << 30}) (void)tt::LevelFailSupporter::GetObjectWillSubtract(left);
  return 0;
}
