// Rounding to whole numbers with plain IEEE arithmetic, exactly as the math library's
// functions of the same names round, so that the program maps no math library for them
// (at -Os the compiler calls the library even for floor and trunc).
#pragma once

#include <cmath>
#include <cstdint>

namespace zb {

// The nearest whole number, ties to even: what std::nearbyint gives in the default
// rounding mode. Below 2^52 in magnitude, adding 2^52 leaves no bits below the units,
// so the sum is rounded to a whole number by the addition itself and taking 2^52 away
// again is exact. Larger values are whole already; NaN and infinities pass through.
inline double NearbyInt(double value) {
    constexpr double kTwoTo52 = 4503599627370496.0;
    const double magnitude = std::fabs(value);
    if (!(magnitude < kTwoTo52)) return value;
    return std::copysign((magnitude + kTwoTo52) - kTwoTo52, value);
}

// The whole part, toward zero, as std::trunc: below 2^52 (2^23 for a float) in
// magnitude the conversion to an integer is exact; the sign is kept, so that -0.5 gives
// -0.0 as the library does. Larger values are whole already.
inline double Trunc(double value) {
    if (!(std::fabs(value) < 4503599627370496.0)) return value;
    return std::copysign(static_cast<double>(static_cast<int64_t>(value)), value);
}
inline float Trunc(float value) {
    if (!(std::fabs(value) < 8388608.0f)) return value;
    return std::copysign(static_cast<float>(static_cast<int32_t>(value)), value);
}

// The largest whole number not above the value, as std::floor.
inline double Floor(double value) {
    const double whole = Trunc(value);
    return whole > value ? whole - 1.0 : whole;
}
inline float Floor(float value) {
    const float whole = Trunc(value);
    return whole > value ? whole - 1.0f : whole;
}

// How many decimal digits a positive whole number has.
inline int DecimalDigits(int64_t value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace zb
