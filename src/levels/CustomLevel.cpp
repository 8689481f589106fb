/*
 * Turns JSON text into a tree of level rules and answers lookups by level number. FromText parses
 * the document, then CreateCustomLevelFromJson starts the recursive Build, which fills each rule's
 * condition, children and two integer lists. Failure travels as an error string next to a null
 * pointer: null with a reason rejects the table, null without one means that a single rule was
 * dropped. Lookups run in two steps: GetCustomLevel finds the rule, then that rule's getters index
 * its lists through Pick.
 */
#include "levels/CustomLevel.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "engine/core/BoundedJson.h"
#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "levels/CustomLevelCondition_Creator.h"

namespace tt {
namespace {

using Json = nlohmann::ordered_json;

// A fixed ASCII set, so the answer does not depend on the C locale as std::isspace does.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// True when `value` nests arrays or objects more than `limit` deep. Bounded recursion.
bool DeeperThan(const Json& value, int limit) {
  if (!value.is_structured()) return false;
  // A structured value counts as a level even when empty: with limit 1, [5] passes and [[]] does
  // not.
  if (limit <= 0) return true;
  for (const auto& child : value)
    if (DeeperThan(child, limit - 1)) return true;
  return false;
}

// One list piece: a decimal number with optional blanks around it, rounded half to even.
bool ParsePiece(std::string_view piece, int& out) {
  while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && IsBlank(piece.back())) piece.remove_suffix(1);
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  // One leading plus was stripped above; a second one is refused here, as is a piece of blanks
  // only.
  if (piece.empty() || piece.front() == '+') return false;
  double value = 0;
  auto [end, ec] = eng::FromChars(piece.data(), piece.data() + piece.size(), value);
  // The end check refuses trailing text such as "48s", which would otherwise read as 48.
  if (ec != std::errc() || end != piece.data() + piece.size() || !std::isfinite(value)) return false;
  const double rounded = std::nearbyint(value);  // default rounding mode: halves to even
  // Checked before the cast, because converting an out-of-range double to int is undefined.
  if (rounded < static_cast<double>(INT_MIN) || rounded > static_cast<double>(INT_MAX)) return false;
  out = static_cast<int>(rounded);
  return true;
}

// The list in a "count"/"time" value, read from its printed JSON text.
bool ParseList(const Json& value, std::vector<int>& out, std::string& error) {
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  // Brackets vanish rather than split, so nesting flattens: [48,"51|60"] becomes 48,"51|60". The
  // quotes then act as separators and leave empty pieces, giving 48, 51, 60.
  std::erase_if(text, [](char c) { return c == '[' || c == ']'; });
  size_t start = 0;
  while (start <= text.size()) {
    size_t at = text.find_first_of(CustomLevel::_separators, start);
    if (at == std::string::npos) at = text.size();
    std::string_view piece(text.data() + start, at - start);
    if (!piece.empty()) {
      int n = 0;
      if (!ParsePiece(piece, n)) {
        error = eng::Concat("list entry '", piece, "' is not a number");
        return false;
      }
      out.push_back(n);
    }
    start = at + 1;
  }
  return true;
}

void Debug(eng::LogLevel level, const std::string& line) {
  if (CustomLevel::DebugLog) eng::Log::Write(level, line);
}

}  // namespace

// Children are built before this rule's own lists are judged, so an error inside a rule that would
// be dropped still rejects the table.
std::unique_ptr<CustomLevel> CustomLevel::Build(std::string_view key, const Json& data, int depth, std::string& error) {
  if (depth > kMaxDepth) {
    error = "rules nested too deep";
    return nullptr;
  }
  if (!data.is_object()) {
    error = eng::Concat("rule '", key, "' is not a JSON object");
    return nullptr;
  }
  auto rule = std::make_unique<CustomLevel>();
  rule->condition = CustomLevelCondition_Creator::CreateFrom(key);
  const Json* counts = nullptr;
  const Json* times = nullptr;
  for (const auto& [childKey, value] : data.items()) {
    if (childKey == _objectKey) {
      counts = &value;
    } else if (childKey == _timeKey) {
      times = &value;
    } else {
      auto child = Build(childKey, value, depth + 1, error);
      // Test the error before the pointer: a null child with no error was merely dropped, and its
      // siblings still count.
      if (!error.empty()) return nullptr;
      if (child) rule->subCustomLevels.push_back(std::move(child));
    }
  }
  // Must precede ParseList, whose dump() recurses once per nesting level.
  for (const Json* list : {counts, times}) {
    if (list && DeeperThan(*list, kMaxDepth)) {
      error = "list nested too deep";
      return nullptr;
    }
  }
  if (counts && !ParseList(*counts, rule->ObjectCounts, error)) return nullptr;
  if (times && !ParseList(*times, rule->ArrayTimes, error)) return nullptr;
  if (key == RootCustomLevelKey) return rule;
  // A missing key leaves the list empty too, so a child giving only "count" is dropped; it
  // inherits nothing from its parent.
  if (rule->ObjectCounts.empty()) {
    Debug(eng::LogLevel::Warning, eng::Concat("CustomLevel ", key, " rejected because ObjectCount is empty"));
    return nullptr;
  }
  if (rule->ArrayTimes.empty()) {
    Debug(eng::LogLevel::Warning, eng::Concat("CustomLevel ", key, " rejected because ArrayTimes is empty"));
    return nullptr;
  }
  return rule;
}

// Writes `error` on success as well, clearing any old text, so callers can tell a dropped rule
// (null, empty reason) from bad input.
std::unique_ptr<CustomLevel> CustomLevel::CreateCustomLevelFromJson(std::string_view dataKey, const Json& data,
                                                                    std::string* error) {
  std::string why;
  std::unique_ptr<CustomLevel> rule;
  try {
    rule = Build(dataKey, data, 0, why);
  } catch (const std::exception& e) {  // the JSON library's own errors; none are expected
    why = e.what();
  }
  if (!why.empty()) rule.reset();
  if (error) *error = why;
  return rule;
}

std::unique_ptr<CustomLevel> CustomLevel::FromText(std::string_view text, std::string* why) {
  auto fail = [&](std::string reason) -> std::unique_ptr<CustomLevel> {
    if (why) *why = std::move(reason);
    return nullptr;
  };
  if (text.empty()) return fail("empty text");
  std::string parseWhy;
  const auto parsed = eng::BoundedJson::Parse(text, &parseWhy, kMaxDepth);
  if (!parsed) return fail(eng::Concat("not JSON: ", parseWhy));
  const Json& doc = *parsed;
  if (!doc.is_object()) return fail("not a JSON object");
  std::unique_ptr<CustomLevel> root;
  for (const auto& [key, value] : doc.items()) {
    if (key != RootCustomLevelKey) continue;
    std::string error;
    root = CreateCustomLevelFromJson(key, value, &error);
    if (!error.empty()) {
      Debug(eng::LogLevel::Warning, eng::Concat("CustomLevel table rejected: ", error));
      return fail(error);
    }
  }
  // The root is never dropped for empty lists, so null without an error means the key was absent.
  if (!root) return fail("no \"level\" member");
  if (why) why->clear();
  return root;
}

// Children are tried in document order and the first match wins, with no backtracking to later
// siblings. The result refers into this tree and lives only as long as it does.
const CustomLevel& CustomLevel::GetCustomLevel(int level) const {
  for (const auto& child : subCustomLevels)
    if (child->IsCorrectCondition(level)) return child->GetCustomLevel(level);
  return *this;
}

int CustomLevel::Pick(const std::vector<int>& list, int level) const {
  if (list.empty()) return -1;
  if (list.size() == 1) return list.front();
  const int64_t size = static_cast<int64_t>(list.size());
  // Wraps so a short list repeats: index 2 in a two-entry list takes the first entry again.
  int64_t i = condition->GetIndexByLevel(level) % size;
  if (i < 0) i += size;  // only for level numbers below 1, which no caller asks about
  return list[static_cast<size_t>(i)];
}

// Counts and times wrap separately, each by its own length, so the lists need not match in size.
int CustomLevel::GetObjectCountByLevel(int level) const { return Pick(ObjectCounts, level); }
int CustomLevel::GetTimeByLevel(int level) const { return Pick(ArrayTimes, level); }

}  // namespace tt
