/*
 * Holds service start-up callbacks until a platform dependency check succeeds, then runs them and
 * lets later ones through directly. ChecAndTryInit queues a callback and starts the check,
 * OnChecked ends it, and both work on one static GateState.
 */
#include "services/AppServicesInstance.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "platform/AppServices.h"

namespace tt {
namespace {

struct GateState {
  bool sInstance = false;  // the platform's default app is usable
  bool sIsInitializing = false;
  std::vector<std::function<void()>> EventOnInitSuccess;
  void Reset() { *this = GateState{}; }
};
GateState& S() {
  static GateState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });

void OnChecked(AppServices::DependencyStatus status) {
  auto& s = S();
  // Cleared on failure too; otherwise the next ChecAndTryInit would only queue and no new check
  // could start.
  s.sIsInitializing = false;
  if (status != AppServices::DependencyStatus::Available) {
    eng::Log::Error(eng::Concat("Could not resolve all app services dependencies: ", AppServices::ToString(status)));
    return;
  }
  s.sInstance = true;
  // Callbacks may hand in further callbacks; those run at once now that the gate is open.
  auto waiting = std::move(s.EventOnInitSuccess);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  s.EventOnInitSuccess.clear();
  for (auto& cb : waiting)
    if (cb) cb();
}

}  // namespace

void AppServicesInstance::ChecAndTryInit(std::function<void()> callback) {
  (void)registered;
  auto& s = S();
  if (s.sInstance) {
    if (callback) callback();
    return;
  }
  s.EventOnInitSuccess.push_back(std::move(callback));
  if (s.sIsInitializing) return;
  // Raised before the call, so an answer given during the call is not overwritten afterwards.
  s.sIsInitializing = true;
  AppServices::CheckAndFixDependenciesAsync(OnChecked);
}

bool AppServicesInstance::HasInstance() { return S().sInstance; }
bool AppServicesInstance::isInitializing() { return S().sIsInitializing; }
size_t AppServicesInstance::waitingCallbacks() { return S().EventOnInitSuccess.size(); }

}  // namespace tt
