// Bunched text both ways: any line bunched and unbunched again is the line, and the
// unbunched length of any bytes agrees with what unbunching them gives.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "help/help.h"

using zb::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Require(zb::UnbunchedLength(bytes) == static_cast<int>(zb::UnbunchLine(bytes).size()),
            "the unbunched length disagrees with the unbunched line");
    const std::string bunched = zb::BunchLine(bytes);
    if (!bunched.empty()) {
        Require(zb::UnbunchLine(bunched) == bytes, "unbunching the bunched line does not give the line");
        Require(zb::UnbunchedLength(bunched) == static_cast<int>(size), "the bunched line's length is wrong");
    }
    return 0;
}
