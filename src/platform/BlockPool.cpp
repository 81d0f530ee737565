#include "platform/BlockPool.h"

#include <array>
#include <cstdint>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VESSAR_BLOCKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESSAR_BLOCKS_FROM_HEAP 1
#endif
#endif

namespace vessar::platform {
#ifndef VESSAR_BLOCKS_FROM_HEAP
namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 4096;
constexpr std::size_t kClasses = kLargest / kStep;
constexpr std::size_t kSlabBytes = 256 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Pools {
  std::array<FreeBlock*, kClasses> free{};
  char* slab = nullptr;  // the unused end of the newest slab
  std::size_t slabLeft = 0;
  std::vector<void*> slabs;  // every slab, reachable for leak checkers
};

// Never destroyed: an object released during the program's exit still has its free list.
Pools& ThePools() {
  static Pools* pools = new Pools;
  return *pools;
}

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

}  // namespace
#endif

void* BlockPool::Take(std::size_t size) {
#ifdef VESSAR_BLOCKS_FROM_HEAP
  return ::operator new(size);
#else
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator new(size);
  Pools& pools = ThePools();
  const std::size_t cls = ClassOf(size);
  if (FreeBlock* block = pools.free[cls]) {
    pools.free[cls] = block->next;
    return block;
  }
  const std::size_t bytes = (cls + 1) * kStep;
  if (pools.slabLeft < bytes) {
    // The few bytes left at the end of the old slab stay unused.
    pools.slab = static_cast<char*>(::operator new(kSlabBytes));
    pools.slabs.push_back(pools.slab);
    pools.slabLeft = kSlabBytes;
  }
  void* block = pools.slab;
  pools.slab += bytes;
  pools.slabLeft -= bytes;
  return block;
#endif
}

void BlockPool::Give(void* block, std::size_t size) noexcept {
  if (!block) return;
#ifdef VESSAR_BLOCKS_FROM_HEAP
  ::operator delete(block, size);
#else
  if (size == 0) size = 1;
  if (size > kLargest) {
    ::operator delete(block, size);
    return;
  }
  Pools& pools = ThePools();
  const std::size_t cls = ClassOf(size);
  auto* free = static_cast<FreeBlock*>(block);
  free->next = pools.free[cls];
  pools.free[cls] = free;
#endif
}

}  // namespace vessar::platform
