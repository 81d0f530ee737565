#include "platform/BlockPool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Engine.h"

namespace vessar::platform {
namespace {

struct Taken {
  unsigned char* block;
  std::size_t size;
  unsigned char mark;
};

void Fill(const Taken& t) { std::memset(t.block, t.mark, t.size); }

bool Intact(const Taken& t) {
  for (std::size_t i = 0; i < t.size; ++i)
    if (t.block[i] != t.mark) return false;
  return true;
}

// Blocks of every size class and past the largest, taken, given back in part and taken again:
// each block keeps every byte it was written, so no two live blocks overlap, and each is
// aligned for any object; a pooled block of a cache line or more starts on a line.
TEST(BlockPoolTest, LiveBlocksNeverOverlapAcrossReuse) {
  const std::vector<std::size_t> sizes = {1, 15, 16, 17, 48, 63, 64, 100, 640, 1040, 1500, 4095, 4096, 4097, 9000};
  std::vector<Taken> live;
  unsigned char mark = 1;
  auto take = [&](std::size_t size) {
    Taken t{static_cast<unsigned char*>(BlockPool::Take(size)), size, mark++};
    if (mark == 0) mark = 1;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(t.block) % alignof(std::max_align_t), 0u) << "size " << size;
    if (size >= 64 && size <= 4096) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(t.block) % 64, 0u) << "size " << size;
    }
    Fill(t);
    live.push_back(t);
  };
  for (int round = 0; round < 40; ++round)
    for (std::size_t size : sizes) take(size);
  // Every other block back, then as many again: the freed ones are reused.
  std::vector<Taken> kept;
  for (std::size_t i = 0; i < live.size(); ++i) {
    if (i % 2 == 0) {
      BlockPool::Give(live[i].block, live[i].size);
    } else {
      kept.push_back(live[i]);
    }
  }
  live = kept;
  for (int round = 0; round < 20; ++round)
    for (std::size_t size : sizes) take(size);
  for (const Taken& t : live) {
    SCOPED_TRACE(t.size);
    EXPECT_TRUE(Intact(t));
  }
  for (const Taken& t : live) BlockPool::Give(t.block, t.size);
}

// Objects and components come from the pool and go back to it with their own size, through a
// base pointer: a level of objects torn down and built again in a second engine works as the
// first did.
TEST(BlockPoolTest, ObjectsOfTwoEnginesInTurn) {
  for (int level = 0; level < 2; ++level) {
    SCOPED_TRACE(level);
    Engine engine;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 500; ++i) {
      SceneObject* o = engine.CreateObject("O" + std::to_string(i));
      o->transform().SetPosition(Vec3(static_cast<float>(i), 0.0f, 0.0f));
      objects.push_back(o);
    }
    for (int i = 0; i < 500; i += 2) engine.Destroy(objects[static_cast<std::size_t>(i)]);
    engine.Frame(0.02f);
    for (int i = 1; i < 500; i += 2) {
      const SceneObject* o = objects[static_cast<std::size_t>(i)];
      EXPECT_EQ(o->name, "O" + std::to_string(i));
      EXPECT_EQ(o->transform().position().x, static_cast<float>(i));
    }
  }
}

// A component that asks for more than 16-byte alignment gets it (the pool's blocks have 16).
class WideComponent : public Component {
  VESSAR_COMPONENT(WideComponent)
 public:
  alignas(64) float lane[16] = {};
};

TEST(BlockPoolTest, OverAlignedComponentsGetTheirAlignment) {
  Engine engine;
  for (int i = 0; i < 8; ++i) {
    SceneObject* o = engine.CreateObject("W");
    auto* c = o->Add<WideComponent>();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c) % 64, 0u);
    c->lane[15] = 1.0f;
  }
}

}  // namespace
}  // namespace vessar::platform
