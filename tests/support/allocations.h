// The largest single heap block asked for while a piece of code runs, seen
// through the sanitizer's allocation hooks: a decoder that trusts a header
// shows up as one huge request, even when the request fails or its pages
// are never touched.
#pragma once

#include <cstddef>
#include <functional>

namespace qortest {

// True when the build can watch allocations (the AddressSanitizer build).
bool CanWatchAllocations();
// Runs the code and returns the size of the largest block it allocated
// (0 when allocations cannot be watched).
size_t LargestAllocationDuring(const std::function<void()>& code);

}  // namespace qortest
