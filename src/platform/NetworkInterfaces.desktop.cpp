/*
 * Walks the system's interface list until one qualifies; entries with a null address are skipped,
 * and a failed getifaddrs counts as no network.
 */
#include <ifaddrs.h>
#include <net/if.h>

#include "platform/NetworkInterfaces.h"

namespace tt {

bool HasUsableInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (const ifaddrs* a = list; a && !found; a = a->ifa_next) {
    const unsigned flags = a->ifa_flags;
    found = a->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return found;
}

}  // namespace tt
