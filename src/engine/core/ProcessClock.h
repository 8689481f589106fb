#pragma once
// ProcessClock: seconds since this program started, for start-up timings (`--time-to-home`).
// On the desktop the process's start as the kernel records it (clock-tick resolution, 10 ms on
// most systems); in the browser the page's navigation start, which is where a player's wait
// for the game begins. Negative when the system cannot say.
namespace eng {

double SecondsSinceProcessStart();

}  // namespace eng
