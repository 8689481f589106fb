// The desktop's save folder is on disk: a write lasts once it returns, nothing to copy.
#include "engine/core/SaveSync.h"

namespace eng {

SaveSync::Copier SaveSync::PlatformCopier() { return {}; }

bool SaveSync::FolderInMemory() { return false; }

}  // namespace eng
