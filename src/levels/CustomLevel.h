#pragma once
// CustomLevel: one rule of a level table, and the table's builder. A table is a tree of
// rules in JSON; each rule has a condition on the level number (its key), optional lists of
// object counts ("count") and times in seconds ("time"), and child rules (every other key).
// A question about level number n descends into the first child whose condition holds for
// n, as deep as it goes; that rule answers from its lists.
//
//   std::string why;
//   auto table = tt::CustomLevel::FromText(R"({"level":{"count":[30,36],"time":300}})", &why);
//   if (table) { const auto& rule = table->GetCustomLevel(7); rule.GetObjectCountByLevel(7); }
//
// A list is read from the value's JSON text: brackets removed, split at any separator
// character (, / ? ; : " ! @ # $ % ^ & * ( ) { } [ ] | \), empty pieces dropped, each piece a
// decimal number rounded to the nearest integer (halves to even). So [48, 51], "48|51" and 48
// all give lists. A child rule with an empty count or time list is dropped with its
// children; the root stays even with empty lists.
//
// Bad input rejects the whole table (FromText gives null and the reason), so the caller's
// next source answers: text that is not JSON, no "level" member, a list piece that is not a
// number or does not fit an int, a rule that is not a JSON object, nesting deeper than
// kMaxDepth. Nothing here throws.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/CustomLevelCondition.h"

namespace tt {

class CustomLevel {
 public:
  static constexpr const char* RootCustomLevelKey = "level";
  static constexpr const char* _objectKey = "count";
  static constexpr const char* _timeKey = "time";
  static constexpr std::string_view _separators = ",/?;:\"!@#$%^&*(){}[]|\\";
  // Rule nesting (and list nesting inside "count"/"time") beyond this rejects the table;
  // real tables are two or three levels deep.
  static constexpr int kMaxDepth = 32;
  // Diagnostic lines while building (rules dropped, tables rejected).
  static inline bool DebugLog = true;

  // Builds the rule for `dataKey` from the JSON object `data`. Null when a non-root rule is
  // dropped for an empty list, or when the input is bad (then `error`, if given, says why and
  // the whole table must be rejected).
  static std::unique_ptr<CustomLevel> CreateCustomLevelFromJson(std::string_view dataKey, const nlohmann::ordered_json& data,
                                                                std::string* error = nullptr);
  // A whole table from its document text: the last top-level "level" member is the root.
  // Null when there is no usable table; `why` (if given) then holds the reason.
  static std::unique_ptr<CustomLevel> FromText(std::string_view text, std::string* why = nullptr);

  // The deepest rule that applies to level number `level` (this rule when no child does).
  const CustomLevel& GetCustomLevel(int level) const;
  // This rule's entry for `level`, or -1 when its list is empty.
  int GetObjectCountByLevel(int level) const;
  int GetTimeByLevel(int level) const;
  bool IsCorrectCondition(int level) const { return condition->IsCorrectCondition(level); }

  std::vector<std::unique_ptr<CustomLevel>> subCustomLevels;
  std::unique_ptr<CustomLevelCondition> condition;
  std::vector<int> ObjectCounts;
  std::vector<int> ArrayTimes;

 private:
  static std::unique_ptr<CustomLevel> Build(std::string_view key, const nlohmann::ordered_json& data, int depth,
                                            std::string& error);
  int Pick(const std::vector<int>& list, int level) const;
};

}  // namespace tt
