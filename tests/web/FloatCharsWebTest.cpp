// The web build's float text (FloatChars.web.cpp) built on the desktop and held to the
// standard library's from_chars / to_chars, which the desktop has in full.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/FloatChars.h"

namespace {

// Runs the engine's float parser and printer beside the standard library's and demands the same
// results. Parsing compares error code, stop position and value for a table of texts, as double
// and as float; printing compares the text and reads it back through the standard parser. A last
// case checks the refusal when the buffer is too short.
template <class T>
void ExpectParsesLikeTheStandard(std::string_view text) {
  SCOPED_TRACE(std::string(text));
  T ours = T(7), theirs = T(7);  // an untouched value must stay untouched
  const auto a = eng::FromChars(text.data(), text.data() + text.size(), ours);
  const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
  EXPECT_EQ(static_cast<int>(a.ec), static_cast<int>(b.ec));
  EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data());
  // NaN is unequal even to itself, so EXPECT_EQ would fail on two matching NaN results.
  if (std::isnan(theirs))
    EXPECT_TRUE(std::isnan(ours));
  else
    EXPECT_EQ(ours, theirs);
}

// Some texts are in range for one type alone: 1e-50 is a normal double but underflows float, and
// 3.4028236e38 lies just past the largest float.
constexpr std::string_view kTexts[] = {
    "1.5", "-0.25", "0", "-0", "1e10", "2.5E-3", "123456789012345678", "0.1", "1.5abc", "1.", ".5",
    "inf", "-infinity", "nan", "",  "abc", "-", " 1", "+1", "\t2", "0x10", "-0x1p3", "1e", "1e+",
    "1e400", "-1e400", "3.4028236e38", "1e-50", "5e-324", "1e-320", "1e-40", "1e-400", "-1e-400",
};

TEST(WebFloatChars, ParsesLikeTheStandardLibrary) {
  for (std::string_view text : kTexts) {
    ExpectParsesLikeTheStandard<double>(text);
    ExpectParsesLikeTheStandard<float>(text);
  }
}

template <class T>
void ExpectRoundTrip(T value) {
  SCOPED_TRACE(value);
  char ours[64], theirs[64];
  const auto a = eng::ToChars(ours, ours + sizeof ours, value);
  // Leaves this helper on failure, since a.ptr below is used as the end of the written text.
  ASSERT_EQ(a.ec, std::errc());
  const auto b = std::to_chars(theirs, theirs + sizeof theirs, value);
  T back{};
  std::from_chars(ours, a.ptr, back);
  EXPECT_EQ(back, value) << std::string(ours, a.ptr);
  // The standard's own text: the shortest, fixed or scientific ("60", "0.1", "1e+20").
  EXPECT_EQ(std::string(ours, a.ptr), std::string(theirs, b.ptr));
}

TEST(WebFloatChars, PrintsTheShortestTextThatReadsBack) {
  for (double v : {0.1, 1.0 / 3.0, -2.5, 1e-7, 123456789.0, 1e20, 0.0, -0.0, 60.0, 1500.0, 10000.0, 0.00125, 1e15, 1e16,
                   123456.5, 9.999999999999999e22, 5e-324, std::numeric_limits<double>::max(),
                   std::numeric_limits<double>::min()})
    ExpectRoundTrip(v);
  for (float v : {0.1f, 1.f / 3.f, -2.5f, 1e-7f, 16777216.f, 0.0f, 60.f, 250.5f, 1e4f, 1e10f,
                  std::numeric_limits<float>::max(), std::numeric_limits<float>::min()})
    ExpectRoundTrip(v);
}

TEST(WebFloatChars, RefusesABufferTooSmall) {
  char buf[3];
  const auto r = eng::ToChars(buf, buf + sizeof buf, 1.0 / 3.0);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buf + sizeof buf);
}

}  // namespace
