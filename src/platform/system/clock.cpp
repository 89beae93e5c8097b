// The speaker and the clock: the terminal bell and the real time of day, or in headless
// mode a count of beeps and a virtual clock that a delay advances at once.
#include "platform/platform.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"

namespace zb {

void Beep() {
    ++platform.beepCount;
    if (!IsHeadless()) TerminalBell();
}

void PlayTune(std::string_view music) {
    ++platform.tuneCount;
    platform.lastTune = std::string(music);
    if (!IsHeadless()) TerminalBell();
}

double SecondsSinceMidnight() {
    if (IsHeadless()) return platform.virtualSeconds;
    std::timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(now.tv_nsec) / 1e9;
}

void Sleep(double seconds) {
    if (seconds <= 0) return;
    if (IsHeadless()) {
        BusyPeriodBegins();
        platform.virtualSeconds += seconds;
        while (platform.virtualSeconds >= 86400.0) {
            platform.virtualSeconds -= 86400.0;
            ++platform.virtualDayOffset;
        }
        BusyPeriodEnds();
        return;
    }
    FlushScreen();
    BusyPeriodBegins();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    BusyPeriodEnds();
}

}  // namespace zb
