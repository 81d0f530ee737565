/*
 * Replaces the program's global operator new and delete, so linking this in affects every
 * allocation made through them. The new forms end in one of two helpers, which raise a shared
 * counter and then take memory from the C heap. All delete forms hand the block to std::free,
 * which accepts memory from both helpers. The total never goes down on a release, so a caller
 * reads it before and after a stretch of work and subtracts.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
// Constant initialisation puts the zero in place before any dynamic initialiser runs, so
// allocations made by static objects are counted too.
std::uint64_t gAllocations = 0;

// Zero bytes become one, since malloc(0) may return null and operator new would take that for a
// failure. The count rises first, so a failed request counts as well.
void* Allocate(std::size_t size) {
  ++gAllocations;
  return std::malloc(size == 0 ? 1 : size);
}

// aligned_alloc wants a size that is a multiple of the alignment.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  ++gAllocations;
  const auto align = static_cast<std::size_t>(alignment);
  // Rounds up to the next multiple: 20 bytes at alignment 16 give 35 / 16 = 2 blocks, so 32 bytes.
  // A zero size takes one whole alignment unit.
  const std::size_t rounded = (size == 0 ? align : (size + align - 1) / align * align);
  return std::aligned_alloc(align, rounded);
}
}  // namespace

namespace vessar::bench {
std::uint64_t AllocationCount() { return gAllocations; }
}  // namespace vessar::bench

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
// Forwards to the single-object form, so an array is counted once and fails with the same
// exception.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  if (void* p = AllocateAligned(size, alignment)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}
// Size and alignment are ignored in the forms below because free needs only the pointer; null is a
// no-op.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
