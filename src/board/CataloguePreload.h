#pragma once
// CataloguePreload: builds the object catalogue's templates (parsing each template and
// building its merged mesh and hull, a couple of milliseconds apiece) ahead of the level
// controller, a slice at a time, so the loader's wait carries that work instead of the
// first frame of the game scene. ObjectLoader takes what was built when it loads a pack.
//
//   CataloguePreload::Begin();                       // the packs the profile has unlocked
//   while (!CataloguePreload::Step(0.004)) { ... }   // each frame, ~4 ms of building
//   auto built = CataloguePreload::Take("Pack00");   // ObjectLoader: built now or before
//
// A pack that was not preloaded gives an empty list (the caller loads it itself); one taken
// before its slices ended has its rest built at once. Templates are handed over once: the
// cache holds nothing after Take. Main thread only.
#include <memory>
#include <string_view>
#include <vector>

#include "board/CatalogueTemplate.h"

namespace tt {

class CataloguePreload {
 public:
  using Built = std::vector<std::unique_ptr<CatalogueTemplate>>;

  // Queues the base pack and every pack unlocked so far; any earlier queue is dropped.
  static void Begin();
  // Builds templates until `budgetSeconds` of wall time have passed (at least one). True when
  // nothing is left to build.
  static bool Step(double budgetSeconds);
  static Built Take(std::string_view packName);
  static size_t built();
};

}  // namespace tt
