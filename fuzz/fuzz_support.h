// Shared pieces of the fuzz targets. Each input runs in a fresh headless program (the
// test driver's) whose data directory is kept in memory, so the flushes of the atomic
// file replacement cost nothing. A broken property stops the run like a crash, with
// a message saying which.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/headless.h"

namespace zb::fuzz {

// Every target's data directories go to /dev/shm ($TMPDIR) when it is not set and
// /dev/shm is there: this file defines the fuzzer's start-up hook that does it.
void KeepFilesInMemory();

[[noreturn]] void Fail(const std::string& what);
inline void Require(bool holds, const std::string& what) {
    if (!holds) Fail(what);
}

// Runs one step of program code with a fresh key script of its own.
test::RunEnd RunWithKeys(test::Headless& h, const std::vector<std::string>& keys,
                         const std::function<void()>& step);

// A key script of `count` copies of each key, in order.
std::vector<std::string> Repeated(const std::vector<std::string>& keys, int count);

}  // namespace zb::fuzz
