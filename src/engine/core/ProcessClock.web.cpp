// The page's clock (performance.now()) starts at its navigation.
#include <emscripten.h>

#include "engine/core/ProcessClock.h"

namespace eng {

double SecondsSinceProcessStart() { return emscripten_get_now() / 1000.0; }

}  // namespace eng
