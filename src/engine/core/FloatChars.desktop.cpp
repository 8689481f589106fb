/*
 * Hands each call to the standard library's shortest round-trip conversions, so a failed parse
 * leaves value untouched and the written text gets no terminating zero.
 */
#include "engine/core/FloatChars.h"

namespace eng {

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }

}  // namespace eng
