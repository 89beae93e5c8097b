#include "util/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace zb {
namespace {

// Equal to the bit, so that the sign of a zero counts; any NaN equals any NaN.
template <typename T>
bool Same(T a, T b) {
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The program's rounding gives what the math library gives, for the values rounding
// is hard on (halves, either side of a whole number, signed zeros, the edge of exact
// whole numbers, NaN and infinities) and for a million values of every size.
TEST(Rounding, AsTheMathLibraryRounds) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994,
                                  -0.49999999999999994, 1.0 - 1e-16, 4503599627370495.5, 4503599627370496.0,
                                  -4503599627370495.5, 9007199254740993.0, 1e300, -1e300, inf, -inf,
                                  std::numeric_limits<double>::quiet_NaN(), 8388607.5, 8388608.0, -8388607.5,
                                  123456.5, 99.99999999999999, -1e-300};
    std::mt19937_64 random(23);
    for (int i = 0; i < 1000000; ++i) {
        const double scale = std::ldexp(1.0, static_cast<int>(random() % 70) - 10);
        values.push_back((static_cast<double>(random() % 2000001) / 1000.0 - 1000.0) * scale);
    }
    for (double v : values) {
        ASSERT_TRUE(Same(NearbyInt(v), std::nearbyint(v))) << v;
        ASSERT_TRUE(Same(Trunc(v), std::trunc(v))) << v;
        ASSERT_TRUE(Same(Floor(v), std::floor(v))) << v;
        const float f = static_cast<float>(v);
        ASSERT_TRUE(Same(Trunc(f), std::trunc(f))) << f;
        ASSERT_TRUE(Same(Floor(f), std::floor(f))) << f;
    }
}

}  // namespace
}  // namespace zb
