#pragma once
// EventParameters: the parameters of one analytics event — a map from key to a boxed value.
// Each channel converts the values its own way (the analytics service keeps numbers as
// numbers, the attribution service sends text), so callers box what they have.
//
//   tt::EventParameters p{{"level", std::string("3")}, {"index", 4}};
//
// Box text as std::string: a bare string literal would pick the bool alternative.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace tt {

using EventValue = std::variant<std::string, int, int64_t, float, double, bool>;
using EventParameters = std::map<std::string, EventValue>;

// The value's text form: integers in decimal, floats in their shortest round-trip form,
// bools as "true"/"false".
std::string EventValueText(const EventValue& value);

}  // namespace tt
