// The C runtime's pseudo-random generator as the game was tuned on it.
//
// Game code draws `rand() % n` and relies on a result range of 0 to 32767, which
// glibc's rand does not have, so the generator is our own: the classic linear
// congruential one, state = state * 214013 + 2531011 (32-bit, wrapping), result
// bits 16 to 30 of the state.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace crt {

inline constexpr int RAND_MAX_VALUE = 32767;

// Next value in 0..32767.
int rand();

// Restarts the sequence from `seed`.
void srand(std::uint32_t seed);

// Test seam: the next calls to rand() return these values, in order, before the
// generator resumes where it was. Values are taken as given.
void FeedRandForTest(std::initializer_list<int> values);

} // namespace crt
