#include "platform/Random.h"

#include <cmath>

namespace vessar::platform {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr std::uint32_t kUnitSteps = (1u << 24) - 1;  // a float holds 24 bits exactly

}  // namespace

void Random::Reseed(std::uint64_t seed) {
  // splitmix64 never yields four zero words, so the xoshiro state is always valid.
  for (std::uint64_t& word : state_) word = SplitMix64(seed);
}

std::uint64_t Random::NextBits() {
  const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

float Random::UnitFromBits(std::uint64_t bits) {
  const auto steps = static_cast<std::uint32_t>(bits >> 40);
  return static_cast<float>(steps) / static_cast<float>(kUnitSteps);
}

float Random::MapToRange(float a, float b, float t) {
  if (t <= 0.0f) return a;
  if (t >= 1.0f) return b;
  const float span = b - a;
  float value;
  if (std::isfinite(span)) {
    // Two statements so no compiler fuses them into one multiply-add, which would change the
    // last bit on some targets and break determinism across platforms.
    const float offset = span * t;
    value = a + offset;
  } else {
    // The span overflows for ranges near the float limits; weight the ends instead.
    const float fromA = a * (1.0f - t);
    const float fromB = b * t;
    value = fromA + fromB;
  }
  // Rounding may step just past an end; keep the result inside the range.
  const float low = a < b ? a : b;
  const float high = a < b ? b : a;
  if (value < low) value = low;
  if (value > high) value = high;
  return value;
}

void Random::QueueDraws(std::vector<float> values) {
  queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(nextQueued_));
  nextQueued_ = 0;
  queued_.insert(queued_.end(), values.begin(), values.end());
}

void Random::ClearQueuedDraws() {
  queued_.clear();
  nextQueued_ = 0;
}

bool Random::TakeQueued(float& t) {
  if (nextQueued_ >= queued_.size()) return false;
  t = queued_[nextQueued_++];
  if (nextQueued_ == queued_.size()) ClearQueuedDraws();
  return true;
}

float Random::Range(float a, float b) {
  float t;
  if (TakeQueued(t)) return MapToRange(a, b, t);
  return MapToRange(a, b, UnitFromBits(NextBits()));
}

float Random::Value() {
  float t;
  if (TakeQueued(t)) return MapToRange(0.0f, 1.0f, t);
  return UnitFromBits(NextBits());
}

int Random::RangeInt(int a, int b) {
  if (a >= b) return a;
  // Lemire's multiply-and-reject on 32 bits: unbiased, and the same on every platform.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
  std::uint64_t product = (NextBits() >> 32) * span;
  auto low = static_cast<std::uint32_t>(product);
  if (low < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = (NextBits() >> 32) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(a + static_cast<std::int64_t>(product >> 32));
}

}  // namespace vessar::platform
