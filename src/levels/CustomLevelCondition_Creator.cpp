/*
 * Maps a rule key of the level table to the condition object that decides which levels the rule
 * covers. CreateFrom tries exact words first, then a whole integer, then the marker words with a
 * number behind them, and hands the number to the condition it creates. A marker whose number does
 * not parse is no error: control falls through to the later tests and may end at the base
 * condition, which never applies. The result is therefore never null.
 */
#include "levels/CustomLevelCondition_Creator.h"

#include <charconv>

#include "levels/CustomLevelCondition_Divisible.h"
#include "levels/CustomLevelCondition_EvenNumber.h"
#include "levels/CustomLevelCondition_From.h"
#include "levels/CustomLevelCondition_Level.h"
#include "levels/CustomLevelCondition_OddNumber.h"
#include "levels/CustomLevelCondition_To.h"
#include "levels/CustomLevelCondition_True.h"

namespace tt {
namespace {

constexpr std::string_view kOdd = "odd";
constexpr std::string_view kEven = "even";
constexpr std::string_view kHard = "hard";
// Must stay equal to CustomLevel::RootCustomLevelKey. With another text the root would get the
// base condition, whose index is one lower, and pick different list entries.
constexpr std::string_view kAlways = "level";
constexpr int kHardEvery = 10;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool Contains(std::string_view key, std::string_view word) { return key.find(word) != std::string_view::npos; }

}  // namespace

std::optional<int> CustomLevelCondition_Creator::ParseInt32(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // from_chars takes a minus itself but no plus. Once the plus is gone, "+-5" would read as -5, so
  // a second sign is refused here.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects trailing characters, as in "12a", and numbers outside 32 bits, such as 3000000000.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::unique_ptr<CustomLevelCondition> CustomLevelCondition_Creator::CreateFrom(std::string_view key) {
  if (key == kOdd) return std::make_unique<CustomLevelCondition_OddNumber>();
  if (key == kEven) return std::make_unique<CustomLevelCondition_EvenNumber>();
  if (key == kHard) return std::make_unique<CustomLevelCondition_Divisible>(kHardEvery);
  if (auto n = ParseInt32(key)) return std::make_unique<CustomLevelCondition_Level>(*n);
  // Finding the marker guarantees that the key is long enough for substr. For "5%" the rest is
  // "%", which is no number, so the key ends at the base condition.
  if (Contains(key, "%"))
    if (auto d = ParseInt32(key.substr(1))) return std::make_unique<CustomLevelCondition_Divisible>(*d);
  if (Contains(key, "from") || Contains(key, "From") || Contains(key, "FROM"))
    if (auto f = ParseInt32(key.substr(4))) return std::make_unique<CustomLevelCondition_From>(*f);
  if (Contains(key, "to") || Contains(key, "To") || Contains(key, "TO"))
    if (auto t = ParseInt32(key.substr(2))) return std::make_unique<CustomLevelCondition_To>(*t);
  if (key == kAlways) return std::make_unique<CustomLevelCondition_True>();
  return std::make_unique<CustomLevelCondition>();
}

}  // namespace tt
