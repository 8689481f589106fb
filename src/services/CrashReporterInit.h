#pragma once
// CrashReporterInit: starts the crash reporter when created; it runs its own dependency
// check (not the gate's) and marks itself initialised when the platform is available.
//
//   go.AddComponent<tt::CrashReporterInit>();
//   if (tt::CrashReporterInit::isInitialized()) ...
//
// Breadcrumbs are written with AppServices::CrashReporterLog at any time.
#include "engine/core/Component.h"

namespace tt {

class CrashReporterInit : public eng::Component {
 public:
  static bool isInitialized();

 protected:
  void Awake() override;
};

}  // namespace tt
