/*
 * Start hands SignInAnonymously to the app-services gate, and the platform's answer is written
 * into one static state that userID() reads. The answer's callback captures no component, so it
 * can still store the id after the component that started it is gone.
 */
#include "services/AppServicesAuth.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "platform/AppServices.h"
#include "services/AppServicesInstance.h"

namespace tt {
namespace {
struct AuthState {
  std::string userID;
  void Reset() { userID.clear(); }
};
AuthState& S() {
  static AuthState s;
  return s;
}
// A reset forgets the id. S() builds its state on first use, so the order of static initialisation
// does not matter here.
const bool registered = eng::StaticState::Register([] { S().Reset(); });
}  // namespace

const std::string& AppServicesAuth::userID() { return S().userID; }

void AppServicesAuth::Start() {
  (void)registered;
  AppServicesInstance::ChecAndTryInit(&AppServicesAuth::SignInAnonymously);
}

void AppServicesAuth::SignInAnonymously() {
  AppServices::SignInAnonymouslyAsync([](const AppServices::SignInResult& r) {
    using Status = AppServices::SignInResult::Status;
    if (r.status == Status::Cancelled) {
      eng::Log::Error("SignInAnonymouslyAsync was canceled.");
      return;
    }
    if (r.status == Status::Failed) {
      eng::Log::Error(eng::Concat("SignInAnonymouslyAsync encountered an error: ", r.error));
      return;
    }
    S().userID = r.userId;
    eng::Log::Info(eng::Concat("User signed in successfully: ", r.displayName, " (", r.userId, ")"));
  });
}

}  // namespace tt
