#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace zb::fuzz {

void KeepFilesInMemory() {
    std::error_code ignored;
    if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", ignored)) {
        setenv("TMPDIR", "/dev/shm", 0);
    }
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "\nproperty broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

std::vector<std::string> Repeated(const std::vector<std::string>& keys, int count) {
    std::vector<std::string> script;
    for (int i = 0; i < count; ++i) script.insert(script.end(), keys.begin(), keys.end());
    return script;
}

}  // namespace zb::fuzz
