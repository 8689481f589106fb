/*
 * Converts the stored text to a boolean, integer or double on each request. The Try forms report
 * unreadable text as nullopt, while the plain forms turn it into false or 0.
 */
#include "platform/RemoteConfigValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/FloatChars.h"

namespace tt {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The whole trimmed text must be a finite number, so "3.5x" and "inf" fail. A leading plus is
// removed first because from_chars style parsers reject it.
bool ParseDouble(std::string_view s, double& out) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [end, ec] = eng::FromChars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

std::optional<bool> RemoteConfigValue::TryBooleanValue() const {
  std::string t(Trim(StringValue));
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (t == "true" || t == "1" || t == "yes" || t == "on" || t == "t" || t == "y") return true;
  if (t == "false" || t == "0" || t == "no" || t == "off" || t == "f" || t == "n") return false;
  return std::nullopt;
}

bool RemoteConfigValue::BooleanValue() const { return TryBooleanValue().value_or(false); }

// Tries an exact integer first, since a double would round 9007199254740993 to 9007199254740992.
// Text such as "12.9" stops that parse at the point, is read again as a double and is cut to 12;
// "-12.9" gives -12.
std::optional<int64_t> RemoteConfigValue::TryLongValue() const {
  std::string_view s = Trim(StringValue);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int64_t whole = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), whole);
  if (!s.empty() && ec == std::errc() && end == s.data() + s.size()) return whole;
  double d = 0;
  if (!ParseDouble(StringValue, d)) return std::nullopt;
  d = std::trunc(d);
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (d >= 9223372036854775808.0 || d < -9223372036854775808.0) return std::nullopt;
  // The range test above comes first because converting an out-of-range double to an integer is
  // undefined behaviour.
  return static_cast<int64_t>(d);
}

int64_t RemoteConfigValue::LongValue() const { return TryLongValue().value_or(0); }

double RemoteConfigValue::DoubleValue() const {
  double d = 0;
  return ParseDouble(StringValue, d) ? d : 0.0;
}

}  // namespace tt
