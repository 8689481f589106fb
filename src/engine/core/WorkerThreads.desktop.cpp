/*
 * Gives each piece of work its own system thread, started at once.
 */
#include "engine/core/Workers.h"

namespace eng {

bool Workers::ThreadsAvailable() { return true; }

std::thread Workers::Start(std::function<void()> work) { return std::thread(std::move(work)); }

}  // namespace eng
