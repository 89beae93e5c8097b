// Keys: from the terminal, or in headless mode from the test's key script.
#include "platform/platform.h"

#include "platform/terminal.h"

namespace zb {

std::string PollKey() {
    if (!IsHeadless()) return TerminalPollKey();
    if (!platform.script.empty() && platform.script.front().typedAhead) {
        std::string key = platform.script.front().text;
        platform.script.pop_front();
        return key;
    }
    return {};
}

std::string NextKey() {
    if (!IsHeadless()) return TerminalWaitKey();
    if (platform.onKeyWait) platform.onKeyWait();
    if (platform.script.empty()) throw ScriptEnded();
    std::string key = platform.script.front().text;
    platform.script.pop_front();
    return key;
}

}  // namespace zb
