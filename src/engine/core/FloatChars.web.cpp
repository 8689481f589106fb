// The web's float text: strtod/strtof on a terminated copy, held to from_chars' contract.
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
  // Out of range: from_chars leaves the value alone (strtod's underflow to a tiny or zero
  // value is out of range too).
  if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
  value = v;
  return {ptr, std::errc()};
}

template <class T>
std::to_chars_result Format(char* first, char* last, T value) {
  char buf[64];
  int n = 0;
  constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (!std::isfinite(value)) break;
    T back{};
    Parse(buf, buf + n, back);
    if (back == value) break;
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
