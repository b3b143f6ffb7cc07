#pragma once

// The engine's one random source. It keeps the run-time library's contract:
// values 0 to RAND_LIMIT, every choice taken as Rand() % n, seeded once at
// start-up (tests seed it themselves).
constexpr int RAND_LIMIT = 32767;

void SeedRand(unsigned seed);
int Rand();
