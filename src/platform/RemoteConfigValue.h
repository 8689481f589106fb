#pragma once
// RemoteConfigValue: one remote value as the remote-values service hands it out. Values are
// kept as text (the way the service stores and caches them) and converted on read; a failed
// conversion gives 0 / false instead of an error, as the game expects from remote values.
//
//   auto v = tt::RemoteConfigService::GetValue("CoinToContinue");
//   int64_t coins = v.LongValue();      // 0 when the text is no number
//   if (v.source == tt::RemoteConfigValue::Source::Remote) ...
#include <cstdint>
#include <optional>
#include <string>

namespace tt {

class RemoteConfigValue {
 public:
  enum class Source { Static, Default, Remote };  // none, a registered default, fetched

  RemoteConfigValue() = default;
  RemoteConfigValue(std::string text, Source from) : StringValue(std::move(text)), source(from) {}

  // "true", "1", "yes", "on", "t", "y" (any case) are true; everything else false.
  bool BooleanValue() const;
  // A whole integer; a number with a fraction is truncated; out of range or no number: 0.
  int64_t LongValue() const;
  // The same reads, saying when the text is not one: no number, or one past 64 bits (a
  // consumer that must not take 0 for an answer refuses these).
  std::optional<int64_t> TryLongValue() const;
  // true as BooleanValue; false for "false", "0", "no", "off", "f", "n" (any case); else none.
  std::optional<bool> TryBooleanValue() const;
  double DoubleValue() const;

  std::string StringValue;
  Source source = Source::Static;
};

}  // namespace tt
