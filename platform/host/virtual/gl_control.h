// Test controls of the virtual host's OpenGL: whether a context can be made
// on this machine, and the swap intervals the program asked for.
#pragma once

#include <vector>

namespace virt {

// True when the virtual host can make an OpenGL context here (off screen,
// with no display). GL tests skip when it is false.
bool GLAvailable();
// Every interval handed to wglSwapIntervalEXT since the last Reset, in order.
const std::vector<int>& SwapIntervals();

}  // namespace virt
