#pragma once

namespace pf {

// The game's random generator, in place of the C library's srand/rand so a
// headless run with the same seed and clock repeats itself exactly.
constexpr int kRandMax = 0x7fff;

// Seeds the generator; the host may fold a fixed salt into every seed.
void srand(unsigned seed);
// 0 to kRandMax.
int rand();
void setSeedSalt(unsigned salt);

}  // namespace pf
