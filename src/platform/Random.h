#pragma once
// Seedable random numbers that give the same sequence for a seed on every platform and compiler:
// the generator (xoshiro256**, seeded through splitmix64) and the mappings to ranges are our own,
// because the standard distributions differ between standard libraries.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace vessar::platform {

// Each engine owns two: Engine::random() decides play, Engine::presentationRandom() only looks.

class Random {
 public:
  static constexpr std::uint64_t kDefaultSeed = 1;

  explicit Random(std::uint64_t seed = kDefaultSeed) { Reseed(seed); }

  // Restarts the sequence of this instance from a seed.
  void Reseed(std::uint64_t seed);
  // The generator's whole state: a copy given back with SetState goes on with the same sequence.
  using State = std::array<std::uint64_t, 4>;
  State state() const { return {state_[0], state_[1], state_[2], state_[3]}; }
  void SetState(const State& state) {
    for (std::size_t i = 0; i < state.size(); ++i) state_[i] = state[i];
  }

  // Uniform float in [a, b]; both ends can be returned. a > b is allowed and gives [b, a].
  float Range(float a, float b);
  // Whole numbers do not pick a draw by their type: Range(1, 5) would read as seconds from 1 to
  // 5 to one reader and as 1, 2, 3 or 4 to another. Write Range(1.0f, 5.0f) or RangeInt(1, 5).
  template <class A, class B>
    requires(std::is_integral_v<A> || std::is_integral_v<B>)
  float Range(A a, B b) = delete;
  // Uniform integer in [a, b); never returns b. Returns a when a >= b.
  int RangeInt(int a, int b);
  // Uniform float in [0, 1], both ends included.
  float Value();

  // Raw 64 generator bits; the draws above are built on these.
  std::uint64_t NextBits();

  // For tests that script a sequence of rolls: the queued values t in [0, 1] are taken, in
  // order, by the next float draws (Value, and Range(a, b) as the point t of the way from a to
  // b) instead of generated ones. Integer draws and NextBits are not affected.
  void QueueDraws(std::vector<float> values);
  // Queued values not yet taken.
  std::size_t QueuedDraws() const { return queued_.size() - nextQueued_; }
  void ClearQueuedDraws();

  // The mappings behind the float draws, public so their extreme inputs can be checked directly.
  // Top 24 bits of raw bits -> [0, 1]: 0 maps to exactly 0 and all ones to exactly 1.
  static float UnitFromBits(std::uint64_t bits);
  // t in [0, 1] -> [a, b] with t = 0 giving exactly a and t = 1 exactly b; never leaves the range.
  static float MapToRange(float a, float b, float t);

 private:
  bool TakeQueued(float& t);

  std::uint64_t state_[4];
  std::vector<float> queued_;
  std::size_t nextQueued_ = 0;
};

}  // namespace vessar::platform
