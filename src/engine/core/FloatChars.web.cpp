// The web's float text: strtod/strtof on a terminated copy, held to from_chars' contract.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/FloatChars.h"

namespace eng {
namespace {

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
  const std::from_chars_result invalid{first, std::errc::invalid_argument};
  if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+') return invalid;
  std::string text(first, last);
  // strtod reads hex after "0x"; from_chars (general format) reads only the "0".
  const size_t sign = text[0] == '-' ? 1 : 0;
  if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
    text.resize(sign + 1);
  errno = 0;
  char* end = nullptr;
  const T v = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), &end))
                                         : static_cast<T>(std::strtod(text.c_str(), &end));
  if (end == text.c_str()) return invalid;
  const char* ptr = first + (end - text.c_str());
  // Out of range: from_chars leaves the value alone. strtod also says ERANGE for a subnormal
  // result, which from_chars takes as it is; only an overflow or an underflow to zero is out.
  if (errno == ERANGE && (v == 0 || std::isinf(v))) return {ptr, std::errc::result_out_of_range};
  value = v;
  return {ptr, std::errc()};
}

template <class T>
std::to_chars_result Format(char* first, char* last, T value) {
  char buf[400];
  int n = 0;
  if (!std::isfinite(value)) {
    n = std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
  } else {
    // The fewest significant digits that read back as the value, in the shorter of the
    // scientific and the fixed spelling (fixed on a tie), as to_chars writes them: "60" and
    // "0.1", but "1e+20" and "1e-07".
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    int digits = 1;
    for (; digits < kMaxDigits; ++digits) {
      n = std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
      T back{};
      Parse(buf, buf + n, back);
      if (back == value) break;
    }
    n = std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    char fixed[400];
    const int decimals = std::max(0, digits - 1 - exponent);
    const int m = std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
    if (m > 0 && m <= n) {
      std::memcpy(buf, fixed, static_cast<size_t>(m));
      n = m;
    }
  }
  if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, std::errc()};
}

}  // namespace

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return Parse(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return Parse(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, float value) { return Format(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return Format(first, last, value); }

}  // namespace eng
