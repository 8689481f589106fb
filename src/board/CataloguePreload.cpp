/*
 * Holds a queue of packs in shared static state and turns their files into templates in small
 * units. Begin fills the queue, Step works through it in order, and Take removes one pack,
 * finishing whatever is left of it. Templates are owned by the queue until Take moves them out.
 */
#include "board/CataloguePreload.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "board/ObjectTemplate.h"
#include "engine/core/StaticState.h"
#include "progression/NewPackController.h"

namespace tt {
namespace {

struct Pack {
  std::string name;
  std::vector<ObjectTemplate> pending;  // parsed, not built yet (built from the back)
  bool parsed = false;
  CataloguePreload::Built built;
};

struct PreloadState {
  std::vector<Pack> packs;
};
PreloadState& S() {
  static PreloadState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S() = PreloadState{}; });

// One unit of work on the first unfinished pack: parse its files, or build one template.
// False when there was nothing left.
bool BuildOne() {
  for (Pack& p : S().packs) {
    if (!p.parsed) {
      p.pending = ObjectTemplate::LoadPack(p.name);
      // Loaded as A, B, C, the list becomes C, B, A, and taking from the back yields A, B, C
      // again.
      std::reverse(p.pending.begin(), p.pending.end());  // built from the back, in load order
      p.parsed = true;
      return true;
    }
    if (p.pending.empty()) continue;
    p.built.push_back(std::make_unique<CatalogueTemplate>(std::move(p.pending.back())));
    p.pending.pop_back();
    return true;
  }
  return false;
}

}  // namespace

void CataloguePreload::Begin() {
  (void)registered;
  S() = PreloadState{};
  auto queue = [](std::string_view name) {
    Pack pack;
    pack.name = std::string(name);
    S().packs.push_back(std::move(pack));
  };
  queue(ObjectTemplate::kBasePack);
  const auto& names = NewPackController::packNames;
  // Limited to the number of names, so a larger unlocked count cannot index past the list.
  const int unlocked = std::min<int>(NewPackController::GetTotalPackUnlocked(), static_cast<int>(names.size()));
  for (int i = 0; i < unlocked; ++i) queue(names[static_cast<size_t>(i)]);
}

bool CataloguePreload::Step(double budgetSeconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budgetSeconds));
  // The clock is read after each unit, so even a zero budget makes progress. A call that runs out
  // of time on the last unit still returns false; the next one returns true.
  while (BuildOne())
    if (Clock::now() >= end) return false;
  return true;
}

CataloguePreload::Built CataloguePreload::Take(std::string_view packName) {
  auto& packs = S().packs;
  auto it = std::find_if(packs.begin(), packs.end(), [&](const Pack& p) { return p.name == packName; });
  if (it == packs.end()) return {};
  // Moved out before the erase, which invalidates the iterator.
  Pack pack = std::move(*it);
  packs.erase(it);
  if (!pack.parsed) {
    pack.pending = ObjectTemplate::LoadPack(pack.name);
    std::reverse(pack.pending.begin(), pack.pending.end());
  }
  // Appends to what Step already built, so load order holds across both.
  while (!pack.pending.empty()) {
    pack.built.push_back(std::make_unique<CatalogueTemplate>(std::move(pack.pending.back())));
    pack.pending.pop_back();
  }
  return std::move(pack.built);
}

// Counts only templates still held here, so the number drops after a Take.
size_t CataloguePreload::built() {
  size_t n = 0;
  for (const Pack& p : S().packs) n += p.built.size();
  return n;
}

}  // namespace tt
