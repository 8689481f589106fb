#pragma once
// AppServicesInstance: the one gate in front of the app-services platform. Its dependency
// check must pass before analytics, remote values, sign-in or push messages may be used;
// every service part hands the gate a callback and is called once the platform is usable.
//
//   tt::AppServicesInstance::ChecAndTryInit([] { StartMyService(); });
//   if (tt::AppServicesInstance::HasInstance()) ...
//
// A callback given after success runs at once on the caller's thread. Callbacks given while a
// check runs wait for it and all run, in the order given, when it succeeds. A failed check
// logs the status and keeps them waiting; the next ChecAndTryInit starts a new check. The
// platform answers on a worker thread; the answer reaches the gate on the main thread
// (eng::MainThread), so every callback runs there. Main thread only.
#include <functional>
#include <vector>

namespace tt {

class AppServicesInstance {
 public:
  static void ChecAndTryInit(std::function<void()> callback);
  static bool HasInstance();
  static bool isInitializing();
  static size_t waitingCallbacks();
};

}  // namespace tt
