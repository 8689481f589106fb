#pragma once
// FloatChars: std::from_chars and std::to_chars for float and double, with their contract
// (no leading space or '+', no hex, the whole shortest round-trip text on output). The
// desktop forwards to the standard library; the web's C++ library has only the integer
// forms, so there they are built on strtod and printf (FloatChars.web.cpp).
#include <charconv>

namespace eng {

std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
// Shortest text that reads back as the same value.
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);

}  // namespace eng
