/*
 * Awake starts an asynchronous dependency check whose answer sets one flag shared by all
 * instances; isInitialized reads it and a StaticState reset clears it.
 */
#include "services/CrashReporterInit.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "platform/AppServices.h"

namespace tt {
namespace {
struct CrashState {
  bool initialized = false;
  void Reset() { initialized = false; }
};
CrashState& S() {
  static CrashState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });
}  // namespace

bool CrashReporterInit::isInitialized() { return S().initialized; }

void CrashReporterInit::Awake() {
  (void)registered;
  eng::Log::Info("Crash reporter initialising");
  // The callback captures nothing, so a late answer does not need this component to still exist.
  AppServices::CheckAndFixDependenciesAsync([](AppServices::DependencyStatus status) {
    // Any other status leaves the flag as it was, with no retry here.
    if (status != AppServices::DependencyStatus::Available) {
      eng::Log::Error(eng::Concat("Could not resolve all app services dependencies: ", AppServices::ToString(status)));
      return;
    }
    eng::Log::Info("Crash reporter initialised");
    S().initialized = true;
  });
}

}  // namespace tt
