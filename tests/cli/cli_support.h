// Runs the built zbudget as a process on a fresh data directory made from the installed
// templates, and reads back what it wrote.
#pragma once

#include <string>
#include <vector>

#include "support/headless.h"

// Skips a test of the built program where it is not named (outside ctest).
#define REQUIRE_BINARY(f) \
    if (!(f).Ready()) GTEST_SKIP() << "run through ctest to test the built program"

namespace zb::test {

struct Outcome {
    std::string out;
    std::string err;
    int status = -1;
};

inline constexpr const char* kClosedInput = "<&-";
inline constexpr const char* kClosedOutput = ">&-";

class CliFixture {
public:
    CliFixture();
    bool Ready() const { return !binary_.empty(); }
    // Runs "zbudget --data data WORDS" (each word quoted) in the fixture's directory,
    // with standard input from the named file of the directory when one is given (or
    // closed when the input is kClosedInput), and standard output to the path
    // `outputTo` when one is given (out is empty then; closed when it is kClosedOutput).
    Outcome Run(const std::vector<std::string>& words, const std::string& input = "",
                const std::string& outputTo = "") const;
    std::vector<uint8_t> Bytes(const std::string& name) const { return h.ReadBytes(name); }
    std::string Text(const std::string& name) const;
    void Write(const std::string& name, const std::string& text) const;
    // Every file under data/ with its bytes, to see that nothing changed.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> Snapshot() const;

    Headless h;

private:
    std::string binary_;
};

}  // namespace zb::test
