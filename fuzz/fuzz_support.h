// Shared pieces of the fuzz targets. Each input runs in a fresh headless program (the
// test driver's) whose data directory is kept in memory, so the flushes of the atomic
// file replacement cost nothing. A broken property stops the run like a crash, with
// a message saying which.
#pragma once

#include <string>
#include <vector>

namespace zb::fuzz {

// Points $TMPDIR at /dev/shm when it is not set and /dev/shm is there.
void KeepFilesInMemory();

[[noreturn]] void Fail(const std::string& what);
inline void Require(bool holds, const std::string& what) {
    if (!holds) Fail(what);
}

// A key script of `count` copies of each key, in order.
std::vector<std::string> Repeated(const std::vector<std::string>& keys, int count);

}  // namespace zb::fuzz
