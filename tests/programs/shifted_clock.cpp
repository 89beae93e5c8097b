// A preload for the suite's run on another day (scripts/test-another-day.sh): the
// calendar clock of every process it is loaded into is ZB_CLOCK_SHIFT seconds ahead,
// the steady clock untouched, so time-outs keep their length. It keeps no state that
// processes share, so a process killed at any moment stops no other.
#include <dlfcn.h>
#include <sys/time.h>

#include <cstdlib>
#include <ctime>

namespace {

time_t Shift() {
    static const time_t shift = [] {
        const char* text = std::getenv("ZB_CLOCK_SHIFT");
        return text ? static_cast<time_t>(std::atoll(text)) : 0;
    }();
    return shift;
}

using ClockGetTime = int (*)(clockid_t, timespec*);

int RealClockGetTime(clockid_t clock, timespec* now) {
    static const ClockGetTime real = reinterpret_cast<ClockGetTime>(dlsym(RTLD_NEXT, "clock_gettime"));
    return real(clock, now);
}

}  // namespace

extern "C" {

int clock_gettime(clockid_t clock, timespec* now) {
    const int result = RealClockGetTime(clock, now);
    if (result == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE)) now->tv_sec += Shift();
    return result;
}

int gettimeofday(timeval* now, void*) {
    timespec exact{};
    clock_gettime(CLOCK_REALTIME, &exact);
    now->tv_sec = exact.tv_sec;
    now->tv_usec = static_cast<suseconds_t>(exact.tv_nsec / 1000);
    return 0;
}

time_t time(time_t* now) {
    timespec exact{};
    clock_gettime(CLOCK_REALTIME, &exact);
    if (now) *now = exact.tv_sec;
    return exact.tv_sec;
}

}  // extern "C"
