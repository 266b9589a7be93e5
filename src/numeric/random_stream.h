#pragma once
// A small pseudo-random generator whose output is fixed by its seed on every platform and
// compiler: xoshiro256** seeded through splitmix64. Tolerance runs draw each trial from its own
// stream, so that a trial's values do not depend on how the trials are shared out.

#include <cstdint>

namespace quorvel {

class RandomStream {
 public:
  // The stream `index` of the seed.
  RandomStream(std::uint64_t seed, std::uint64_t index);

  std::uint64_t next();
  // Uniform in [0, 1), 53 bits.
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t s_[4];
};

// One step of splitmix64: advances *state and returns the next output.
std::uint64_t splitMix64(std::uint64_t* state);

}  // namespace quorvel
