#pragma once
// Counts heap allocations made through the global operator new (aligned or not), for benchmarks
// that must show that steady play does not allocate.
#include <cstdint>

namespace vessar::bench {

std::uint64_t AllocationCount();

}  // namespace vessar::bench
