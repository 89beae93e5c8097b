// The pseudo-random fractions of the title animation and the graphs: one generator,
// seeded from the clock (fixed in headless mode).
#include "platform/platform.h"

#include <cmath>
#include <random>

namespace zb {

namespace {

std::mt19937_64 randomGenerator{12345};

}  // namespace

void SeedRandom(double seed) {
    randomGenerator.seed(static_cast<uint64_t>(std::fabs(seed) * 1000.0) + 1);
}

double RandomFraction() {
    // 53 random bits: a fraction that is never 1.
    return static_cast<double>(randomGenerator() >> 11) * 0x1.0p-53;
}

}  // namespace zb
