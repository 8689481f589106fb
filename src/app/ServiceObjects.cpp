#include "app/ServiceObjects.h"

namespace tt {

void ServiceObjects::Build(eng::Scene& scene) { (void)scene; }

}  // namespace tt
