#pragma once
// How the desktop process allocates large blocks.
//
// glibc raises its threshold for mapping large blocks to the size of each mapped block freed, so
// one large scratch buffer let go during start-up sends the large blocks that follow into the
// heap. The window's renderer makes its first frame out of many large zero-filled blocks; from the
// heap each is cleared page by page instead of arriving zeroed from the kernel, which roughly
// doubled the cost of realising the window. Pinning the threshold keeps large blocks mapped for
// the life of the process.

namespace platform::gtk {

// Pins the threshold at glibc's starting value. Called once, before the first window is made.
void keepLargeBlocksMapped();

}  // namespace platform::gtk
