#include "platform/Random.h"

namespace pf {

namespace {
unsigned g_state = 1;
unsigned g_salt = 0;
}  // namespace

void setSeedSalt(unsigned salt) { g_salt = salt; }

void srand(unsigned seed) { g_state = seed ^ g_salt; }

int rand() {
    // 32-bit LCG; the high bits are the well-mixed ones.
    g_state = g_state * 1103515245u + 12345u;
    return static_cast<int>((g_state >> 16) & kRandMax);
}

}  // namespace pf
