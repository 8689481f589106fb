// Linked into every fuzz target: log lines would only slow the run down and bury its report.
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetEnabled(false);
  return 0;
}
