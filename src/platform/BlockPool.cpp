#include "platform/BlockPool.h"

#include <array>
#include <cstdint>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define VESSAR_BLOCKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESSAR_BLOCKS_FROM_HEAP 1
#endif
#endif

namespace vessar::platform {
namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kLine = 64;
constexpr std::size_t kLargest = 4096;

// A block of a cache line or more starts on a line and fills whole lines, so that a field lies
// in the same line of every copy of an object: the loads a step starts ahead name lines by
// their offset, and a line split in two would cost a second miss.
bool LineAligned(std::size_t size) { return size >= kLine && size <= kLargest; }

#ifndef VESSAR_BLOCKS_FROM_HEAP
constexpr std::size_t kClasses = kLargest / kStep;
// One huge page of the system: the blocks of tens of thousands of objects stepped every frame
// then need a few hundred address translations, not tens of thousands.
constexpr std::size_t kSlabBytes = 2 * 1024 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Pools {
  std::array<FreeBlock*, kClasses> free{};
  char* slab = nullptr;  // the unused end of the newest slab
  std::size_t slabLeft = 0;
  std::vector<void*> slabs;  // every slab, reachable for leak checkers
};

// One set of pools per thread: an engine runs on one thread, so its objects never race another
// engine's for a free list. A block given back on another thread joins that thread's lists.
// Never destroyed: an object released during the thread's (or the program's) exit still has its
// free list; the slabs of a thread that ended stay allocated, as slabs always do.
constinit thread_local Pools* threadPools = nullptr;

Pools& ThePools() {
  if (!threadPools) [[unlikely]]
    threadPools = new Pools;
  return *threadPools;
}

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

char* NewSlab() {
  auto* slab = static_cast<char*>(::operator new(kSlabBytes, std::align_val_t{kSlabBytes}));
#if defined(__linux__)
  madvise(slab, kSlabBytes, MADV_HUGEPAGE);  // a hint: without it the slab still works
#endif
  return slab;
}
#endif

}  // namespace

void* BlockPool::Take(std::size_t size) {
  if (size == 0) size = 1;
#ifdef VESSAR_BLOCKS_FROM_HEAP
  if (LineAligned(size)) return ::operator new(size, std::align_val_t{kLine});
  return ::operator new(size);
#else
  if (size > kLargest) return ::operator new(size);
  Pools& pools = ThePools();
  const std::size_t cls = ClassOf(size);
  if (FreeBlock* block = pools.free[cls]) {
    pools.free[cls] = block->next;
    return block;
  }
  std::size_t bytes = (cls + 1) * kStep;
  std::size_t skip = 0;
  if (LineAligned(bytes)) {
    bytes = (bytes + kLine - 1) / kLine * kLine;
    skip = (kLine - reinterpret_cast<std::uintptr_t>(pools.slab) % kLine) % kLine;
  }
  if (pools.slabLeft < skip + bytes) {
    // The few bytes left at the end of the old slab stay unused.
    pools.slab = NewSlab();
    pools.slabs.push_back(pools.slab);
    pools.slabLeft = kSlabBytes;
    skip = 0;
  }
  pools.slab += skip;
  pools.slabLeft -= skip;
  void* block = pools.slab;
  pools.slab += bytes;
  pools.slabLeft -= bytes;
  return block;
#endif
}

void BlockPool::Give(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size == 0) size = 1;
#ifdef VESSAR_BLOCKS_FROM_HEAP
  if (LineAligned(size)) {
    ::operator delete(block, size, std::align_val_t{kLine});
    return;
  }
  ::operator delete(block, size);
#else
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
