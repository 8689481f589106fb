/*
 * Keeps a table of remaining-object thresholds and looks up how many objects to take off a level.
 * Init parses and sorts the rows, and GetObjectWillSubtract relies on that order. The rows are
 * shared static state, emptied by the registered reset; until Init runs again the answer is 0.
 */
#include "levels/LevelFailSupporter.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"

namespace tt {
namespace {

struct SupporterState {
  std::vector<SupportLevelFailData> rows;
  void Reset() { rows.clear(); }
};
// Built on first use, so it does not depend on the initialisation order of other statics.
SupporterState& S() {
  static SupporterState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });

bool ParseInt(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

void LevelFailSupporter::Init(std::string_view configData) {
  (void)registered;
  auto& rows = S().rows;
  rows.clear();
  for (std::string_view piece : eng::Split(configData, '|')) {
    const auto parts = eng::Split(piece, ',');
    SupportLevelFailData row;
    if (parts.size() != 2 || !ParseInt(parts[0], row.ObjectRemain) || !ParseInt(parts[1], row.ObjectToSubtract)) {
      eng::Log::Warning(eng::Concat("level fail support: row ", eng::Quoted(piece), " skipped"));
      continue;
    }
    rows.push_back(row);
  }
  // Rows with equal ObjectRemain keep their text order, so the earlier one wins the lookup.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SupportLevelFailData& a, const SupportLevelFailData& b) { return a.ObjectRemain > b.ObjectRemain; });
}

int LevelFailSupporter::GetObjectWillSubtract(int objectRemaining) {
  // With "20,4|15,2|10,1", 40 is not above 40 but is above 30, so the answer is 2. Doubling in 64
  // bits cannot overflow.
  for (const auto& row : S().rows)
    if (int64_t{objectRemaining} > 2 * int64_t{row.ObjectRemain}) return row.ObjectToSubtract;
  return 0;
}

const std::vector<SupportLevelFailData>& LevelFailSupporter::SupportLevelFailDatas() { return S().rows; }

}  // namespace tt
