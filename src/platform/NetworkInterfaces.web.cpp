// A page sees no interfaces (the C library's answer would go through netlink sockets the
// browser does not have): the browser says whether it is online.
#include <emscripten.h>

#include "platform/NetworkInterfaces.h"

namespace tt {
namespace {

EM_JS(int, BrowserOnline, (), { return navigator.onLine ? 1 : 0; });

}  // namespace

bool HasUsableInterface() { return BrowserOnline() != 0; }

}  // namespace tt
