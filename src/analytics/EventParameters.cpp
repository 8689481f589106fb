/*
 * Turns a boxed event value into text by visiting the alternative it holds. Floats and doubles
 * take their own path because std::to_string would write 0.5 as "0.500000".
 */
#include "analytics/EventParameters.h"

#include <charconv>

#include "engine/core/FloatChars.h"

namespace tt {
namespace {

template <class F>
std::string FloatText(F v) {
  char buf[64];
  auto r = eng::ToChars(buf, buf + sizeof buf, v);
  // The string's length comes from r.ptr, so the buffer needs no terminator.
  return std::string(buf, r.ptr);
}

struct TextVisitor {
  std::string operator()(const std::string& s) const { return s; }
  std::string operator()(int v) const { return std::to_string(v); }
  std::string operator()(int64_t v) const { return std::to_string(v); }
  std::string operator()(bool v) const { return v ? "true" : "false"; }
  std::string operator()(float v) const { return FloatText(v); }
  std::string operator()(double v) const { return FloatText(v); }
};

}  // namespace

std::string EventValueText(const EventValue& value) { return std::visit(TextVisitor{}, value); }

}  // namespace tt
