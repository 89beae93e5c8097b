/*
 * Start-up, failure and key-script helpers for the fuzz targets; the libFuzzer hook at the end
 * picks the temporary directory before the first input runs.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/platform.h"

namespace zb::fuzz {

void KeepFilesInMemory() {
    std::error_code ignored;
    // With the error code passed in, a failed look at /dev/shm counts as no directory instead of
    // throwing.
    if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", ignored)) {
        setenv("TMPDIR", "/dev/shm", 0);
    }
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "\nproperty broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

test::RunEnd RunWithKeys(test::Headless& h, const std::vector<std::string>& keys,
                         const std::function<void()>& step) {
    // Keys an earlier step left unread would otherwise feed this one.
    platform.script.clear();
    h.Keys(keys);
    return h.Run(step);
}

std::vector<std::string> Repeated(const std::vector<std::string>& keys, int count) {
    std::vector<std::string> script;
    for (int i = 0; i < count; ++i) script.insert(script.end(), keys.begin(), keys.end());
    return script;
}

}  // namespace zb::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zb::fuzz::KeepFilesInMemory();
    return 0;
}
