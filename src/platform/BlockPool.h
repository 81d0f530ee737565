#pragma once
// Memory for scene objects, components and the anchors of their Refs: a level holds tens of
// thousands of them, made and released together. Blocks come from large slabs by size class
// (16-byte steps up to 4 KiB) and a released block goes on its class's free list, so that
// releasing a level neither walks the heap's neighbouring chunks nor merges them, and the next
// level reuses the same memory. Slabs are never given back. Larger blocks go to the heap.
// A block of 64 bytes or more starts on a cache line and fills whole lines; slabs are huge
// pages where the system has them.
//
// Built with AddressSanitizer, every block comes from the heap, so that a use after release is
// still caught.
#include <cstddef>
#include <new>

namespace vessar::platform {

class BlockPool {
 public:
  static void* Take(std::size_t size);
  // `size` is the size that Take was given.
  static void Give(void* block, std::size_t size) noexcept;
};

// Routes a class's (and its subclasses') allocations through the pool. Blocks are 16-byte
// aligned; a subclass that asks for more goes to the heap's aligned allocation.
#define VESSAR_POOLED_ALLOCATION                                                                 \
  static void* operator new(std::size_t size) { return ::vessar::platform::BlockPool::Take(size); } \
  static void operator delete(void* block, std::size_t size) noexcept {                           \
    ::vessar::platform::BlockPool::Give(block, size);                                             \
  }                                                                                               \
  static void* operator new(std::size_t size, std::align_val_t align) {                           \
    return ::operator new(size, align);                                                           \
  }                                                                                               \
  static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {   \
    ::operator delete(block, size, align);                                                        \
  }

}  // namespace vessar::platform
