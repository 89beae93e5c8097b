// Keys: from the terminal, or in headless mode from the test's key script. Keys that
// arrive before the program asks for them wait in platform.keyBuffer, each marked with
// whether the program was visibly busy when it came.
#include "platform/terminal/keyboard.h"

#include <chrono>

#include "platform/platform.h"
#include "platform/terminal/terminal.h"

namespace zb {

namespace {

// More work than this between two key waits is a pause the user can see.
constexpr double kBusyWorkSeconds = 0.1;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Moves the keys that have arrived by now into the buffer. In headless mode the script
// says when each key arrives: keys of a burst come whenever keys are gathered while the
// program is not busy, keys pressed while busy only at the end of a busy period.
void GatherWaitingKeys(bool whileBusy) {
    if (!IsHeadless()) {
        for (std::string key = TerminalPollKey(); !key.empty(); key = TerminalPollKey()) {
            platform.keyBuffer.push_back({key, whileBusy});
        }
        return;
    }
    const KeyArrival arriving = whileBusy ? KeyArrival::WhileBusy : KeyArrival::InBurst;
    while (!platform.script.empty() && platform.script.front().signalNumber == 0 &&
           platform.script.front().arrival == arriving) {
        platform.keyBuffer.push_back({platform.script.front().text, whileBusy});
        platform.script.pop_front();
    }
}

[[noreturn]] void EndOnSignal(int signalNumber) {
    if (platform.onEndingSignal) platform.onEndingSignal(signalNumber);
    EndBySignal(signalNumber);
}

// The user ended the program from the notice of a terminal too small for the page: the
// changes are kept as at any ending, and it is a chosen ending.
[[noreturn]] void EndOnLeave() {
    if (platform.onEndingSignal) platform.onEndingSignal(0);
    EndProcess(0);
}

// The next key in headless mode: a buffered one, else the script's next entry.
std::string NextScriptedKey() {
    if (platform.onKeyWait) platform.onKeyWait();
    if (!platform.keyBuffer.empty()) {
        std::string key = platform.keyBuffer.front().text;
        platform.keyBuffer.pop_front();
        return key;
    }
    if (platform.script.empty()) throw ScriptEnded();
    const ScriptedKey next = platform.script.front();
    platform.script.pop_front();
    if (next.signalNumber != 0) EndOnSignal(next.signalNumber);
    return next.text;
}

std::string NextTerminalKey() {
    for (;;) {
        if (const int signalNumber = TerminalPendingSignal(); signalNumber != 0) EndOnSignal(signalNumber);
        if (TerminalLeaveAsked()) EndOnLeave();
        if (!platform.keyBuffer.empty()) {
            TerminalPresent();
            std::string key = platform.keyBuffer.front().text;
            platform.keyBuffer.pop_front();
            return key;
        }
        int signalNumber = 0;
        std::string key = TerminalWaitKey(signalNumber);
        if (signalNumber != 0) EndOnSignal(signalNumber);
        if (TerminalLeaveAsked()) EndOnLeave();
        if (!key.empty()) return key;
    }
}

}  // namespace

void BusyPeriodBegins() { GatherWaitingKeys(false); }

void BusyPeriodEnds() {
    GatherWaitingKeys(true);
    platform.workSince = SteadySeconds();
}

std::string NextKey() {
    std::string key = IsHeadless() ? NextScriptedKey() : NextTerminalKey();
    // The rest of a burst is already there: it came while this key was being read.
    GatherWaitingKeys(false);
    platform.workSince = SteadySeconds();
    return key;
}

int DiscardWaitingCharacters() {
    GatherWaitingKeys(false);
    int dropped = 0;
    while (!platform.keyBuffer.empty()) {
        const std::string& text = platform.keyBuffer.front().text;
        if (text.size() != 1 || static_cast<unsigned char>(text[0]) < 32) break;
        platform.keyBuffer.pop_front();
        ++dropped;
    }
    return dropped;
}

void DiscardKeysPressedWhileBusy() {
    // Headless, keys the script marks as pressed while busy stand for a long computation.
    if (IsHeadless() || SteadySeconds() - platform.workSince > kBusyWorkSeconds) GatherWaitingKeys(true);
    std::erase_if(platform.keyBuffer, [](const BufferedKey& key) { return key.whileBusy; });
}

}  // namespace zb
