#include "engine/random.h"

#include <cstdint>

namespace {
std::uint32_t state = 1;
}

void SeedRand(unsigned seed)
{
    state = seed;
}

int Rand()
{
    // Linear congruential generator with 15-bit output.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fff);
}
