#pragma once
// Whether the device has a network to use: on the desktop an interface that is up, running
// and not the loopback; on the web the browser's own answer (navigator.onLine).
namespace tt {

bool HasUsableInterface();

}  // namespace tt
