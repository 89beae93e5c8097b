// The text page, cursor, clock, speaker and date, common to both modes. The terminal
// presentation and key decoding live in terminal.cpp.
#include "platform/platform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <random>
#include <thread>

#include "platform/terminal.h"

namespace zb {

// Holds the text page as character and attribute byte pairs in one shared state, which the write,
// cursor and colour functions change in memory. In terminal mode the page reaches the screen when
// it is flushed, which a sleep also does first. Headless mode takes keys from a script, and time
// and date from stored values that sleeping moves on, so a run can be repeated exactly.
PlatformState platform;

namespace {

std::mt19937_64 randomGenerator{12345};

// Rows and columns count from 1 and a cell takes two bytes, so (1, 1) gives 0 and (2, 1) gives
// 160. Nothing is checked here; callers make sure the cell is on the page.
int CellOffset(int row, int column) { return ((row - 1) * kScreenColumns + (column - 1)) * 2; }

bool Headless() { return platform.mode == PlatformMode::Headless; }

}  // namespace

// The whole state is replaced, so a key script, hook or date must be set after this call, not
// before.
void StartHeadless() {
    StopTerminal();
    platform = PlatformState{};
    platform.mode = PlatformMode::Headless;
    for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
        platform.page[static_cast<size_t>(i) * 2] = ' ';
        platform.page[static_cast<size_t>(i) * 2 + 1] = 0x07;
    }
    SeedRandom(1.0);
}

// A row or column below 1, or a negative value for the others, leaves that setting as it was;
// values too large are clamped, so row 30 becomes 25.
void SetCursor(int row, int column, int visible, int startLine) {
    if (row >= 1) platform.row = std::min(row, kScreenRows);
    if (column >= 1) platform.column = std::min(column, kScreenColumns);
    if (visible >= 0) platform.cursorVisible = visible != 0;
    if (startLine >= 0) platform.cursorStartLine = std::min(startLine, 15);
}

void SetColours(int foreground, int background, int border) {
    platform.foreground = foreground & 31;
    platform.background = background & 7;
    if (border >= 0) platform.border = border;
}

// Foreground bit 16 becomes the blink bit: foreground 30 on background 1 gives 14 | 0x10 | 0x80 =
// 0x9E.
uint8_t CurrentAttribute() {
    int fg = platform.foreground & 15;
    int blink = (platform.foreground & 16) ? 0x80 : 0;
    return static_cast<uint8_t>(fg | (platform.background << 4) | blink);
}

void ClearScreen() {
    // Blink is left out, unlike in CurrentAttribute, so blank cells never carry it.
    uint8_t attribute = static_cast<uint8_t>(platform.background << 4 | (platform.foreground & 15));
    for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
        platform.page[static_cast<size_t>(i) * 2] = ' ';
        platform.page[static_cast<size_t>(i) * 2 + 1] = attribute;
    }
    platform.row = 1;
    platform.column = 1;
}

void PutCell(int row, int column, uint8_t character, uint8_t attribute) {
    if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return;
    int offset = CellOffset(row, column);
    platform.page[static_cast<size_t>(offset)] = character;
    platform.page[static_cast<size_t>(offset) + 1] = attribute;
}

// Writes advance the cursor and wrap at column 80 to the next row; the page never
// scrolls, so on the last row the write position stays on row 25.
void WriteText(std::string_view text, bool endLine) {
    uint8_t attribute = CurrentAttribute();
    // The direct copy below bypasses PutCell's bounds check, so the start must be known to be on
    // the page. Five characters from column 76 end at column 80: 76 + 5 = 81 still fits.
    const bool onPage = platform.row >= 1 && platform.row <= kScreenRows && platform.column >= 1;
    if (onPage && platform.column + static_cast<int>(text.size()) <= kScreenColumns + 1) {
        // The whole text fits on the cursor's row: no wrap to look out for.
        uint8_t* cell = platform.page.data() + CellOffset(platform.row, platform.column);
        for (char c : text) {
            *cell++ = static_cast<uint8_t>(c);
            *cell++ = attribute;
        }
        platform.column += static_cast<int>(text.size());
        text = {};
    }
    for (char c : text) {
        // The wrap waits for the next character, so text that ends exactly in column 80 does not
        // use up a row by itself. On row 25 further text starts again at column 1 of that row.
        if (platform.column > kScreenColumns) {
            platform.column = 1;
            if (platform.row < kScreenRows) ++platform.row;
        }
        PutCell(platform.row, platform.column, static_cast<uint8_t>(c), attribute);
        ++platform.column;
    }
    if (endLine) {
        platform.column = 1;
        if (platform.row < kScreenRows) ++platform.row;
    } else if (platform.column > kScreenColumns) {
        // Brings the column back from 81, so that between calls the cursor stays on the page.
        platform.column = kScreenColumns;
    }
}

void TabTo(int column) {
    if (column >= 1 && column <= kScreenColumns) platform.column = column;
}

int CursorRow() { return platform.row; }
int CursorColumn() { return platform.column; }

int ScreenCharAt(int row, int column, CellPart what) {
    if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return 0;
    int offset = CellOffset(row, column) + (what == CellPart::Attribute ? 1 : 0);
    return platform.page[static_cast<size_t>(offset)];
}

void FlushScreen() {
    if (!Headless()) TerminalPresent();
}

// In headless mode a key not marked as typed ahead stays in the script for NextKey; an empty
// string means no key.
std::string PollKey() {
    if (!Headless()) return TerminalPollKey();
    if (!platform.script.empty() && platform.script.front().typedAhead) {
        std::string key = platform.script.front().text;
        platform.script.pop_front();
        return key;
    }
    return {};
}

std::string NextKey() {
    if (!Headless()) return TerminalWaitKey();
    // The hook runs before the script is checked, so it can look at the page or still add keys.
    if (platform.onKeyWait) platform.onKeyWait();
    if (platform.script.empty()) throw ScriptEnded();
    std::string key = platform.script.front().text;
    platform.script.pop_front();
    return key;
}

void Beep() {
    ++platform.beepCount;
    if (!Headless()) TerminalBell();
}

void PlayTune(std::string_view music) {
    ++platform.tuneCount;
    platform.lastTune = std::string(music);
    if (!Headless()) TerminalBell();
}

double SecondsSinceMidnight() {
    if (Headless()) return platform.virtualSeconds;
    std::timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(now.tv_nsec) / 1e9;
}

// Headless sleeping returns at once and only moves the clock: 20 seconds from 86390 leaves 10 and
// adds a day, which TodayDays counts.
void Sleep(double seconds) {
    if (seconds <= 0) return;
    if (Headless()) {
        platform.virtualSeconds += seconds;
        while (platform.virtualSeconds >= 86400.0) {
            platform.virtualSeconds -= 86400.0;
            ++platform.virtualDayOffset;
        }
        return;
    }
    FlushScreen();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

namespace {

// Days from 1970-01-01 to a civil date, and back (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day at the year's end; January and
    // February belong to the year before.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CalendarDate CivilFromDays(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. The last term keeps the final day of a
    // 400-year cycle, 146096, in year 399 instead of 400.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return {y, m, d};
}

long TodayDays() {
    if (Headless()) {
        return DaysFromCivil(platform.headlessYear, platform.headlessMonth, platform.headlessDay) +
               platform.virtualDayOffset;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace

CalendarDate SystemDate() { return CivilFromDays(TodayDays() + platform.dateShiftDays); }

// Kept as a distance from today, so the set date still moves on at midnight. TodayDays leaves the
// shift out, so a second call replaces the first rather than adding to it.
void SetSystemDate(CalendarDate date) {
    platform.dateShiftDays = DaysFromCivil(date.year, date.month, date.day) - TodayDays();
}

// The sign and anything finer than a thousandth are lost: 2.5 and -2.5 both seed with 2501.
void SeedRandom(double seed) {
    randomGenerator.seed(static_cast<uint64_t>(std::fabs(seed) * 1000.0) + 1);
}

double RandomFraction() {
    // 53 random bits: a fraction that is never 1.
    return static_cast<double>(randomGenerator() >> 11) * 0x1.0p-53;
}

}  // namespace zb
