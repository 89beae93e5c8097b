// The platform: the only module that talks to the terminal, the clock, the speaker
// and the operating system. It owns an 80 x 25 text page of code page 437 bytes and
// PC attribute bytes, exactly as on a PC text adapter, and presents it either on a
// real terminal through ncurses or, for tests, nowhere at all (headless mode).
//
// This header is what the program above sees of the text page, keys, clock and modes;
// cp437.h is the character table every part shares. Behind them, one folder a device:
//   terminal/  the real terminal: presentation through ncursesw, the renderer that sends
//              only changed cells, key decoding and the key vocabulary (keys.h), the page
//   graphics/  the 640 x 200 graphics screen, its drawing operations, the encoders
//              (sixel, PNG, kitty, iTerm2, braille), the protocol choice and presentation
//   printer/   the printer ports, their targets (PDF, system printer, raw bytes), the
//              printer-byte interpreter and the PDF pages
//   system/    files and the PRINTS folder, helper processes, the end of the process,
//              the clock and speaker, the date and the random numbers
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zb {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr int kPageBytes = 4096;  // 4000 bytes of character-attribute pairs and 96 more

enum class PlatformMode { Terminal, Headless };

// When a key of the headless driver's script reaches the program: AtWait, when the
// program waits for a key; InBurst, right behind the key before it, while the program
// is still handling that one (a paste, a fast typist); WhileBusy, while the program is
// visibly busy (during the next delay or chirp, or a long computation before the next
// key wait), so that the next key wait must discard it.
enum class KeyArrival { AtWait, InBurst, WhileBusy };

// One entry of the headless key script: a key, or (signalNumber not 0) an ending signal
// that arrives while the program waits for a key.
struct ScriptedKey {
    std::string text;
    KeyArrival arrival = KeyArrival::AtWait;
    int signalNumber = 0;
};

// A key that arrived before the program asked for it, and whether the program was
// visibly busy when it came.
struct BufferedKey {
    std::string text;
    bool whileBusy = false;
};

// Thrown in headless mode when the program waits for a key the script does not have,
// and when the program ends "at once": either unwinds to the test driver.
struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("key script ended") {}
};
struct ProgramEnded : std::runtime_error {
    ProgramEnded() : std::runtime_error("program ended") {}
};

// What a printer port received in headless mode, and a fault to inject: after
// failAfter more characters the port refuses the next one with failStatus (once; -1: never).
struct HeadlessPort {
    std::string bytes;
    int jobsBegun = 0;
    int jobsEnded = 0;
    long failAfter = -1;
    int failStatus = 0;
};

struct PlatformState {
    PlatformMode mode = PlatformMode::Headless;
    std::array<uint8_t, kPageBytes> page{};  // the text display memory
    int row = 1;
    int column = 1;
    bool cursorVisible = false;
    int cursorStartLine = 5;
    int foreground = 7;  // 0-31; 16-31 blink
    int background = 0;  // 0-7
    int border = 0;
    bool monochrome = false;  // present attributes the way a monochrome display does
    // NO_COLOR is set: the program starts in the monochrome look (the registry keeps its
    // setting) and the terminal is sent no colour at all, only its own colours.
    bool noColour = false;
    int terminalColours = 16;  // the colours the terminal is sent: 0 (none), 8 or 16

    // Keys that arrived before the program asked for them, oldest first, and when the
    // work since the last key taken (or the last delay) began, in steady seconds.
    std::deque<BufferedKey> keyBuffer;
    double workSince = 0;
    // Run, outside any signal handler, when an ending signal (interrupt, termination,
    // hang-up) has arrived, or with 0 when the user ended the program from the notice of
    // a terminal too small: the program keeps what it must before it ends.
    std::function<void(int signalNumber)> onEndingSignal;
    int endedBySignal = 0;  // headless: the signal the program ended on

    // Headless mode: the key script, the virtual clock and what the speaker did.
    std::deque<ScriptedKey> script;
    std::function<void()> onKeyWait;  // called at every key wait, before a key is taken
    double virtualSeconds = 12 * 3600.0;
    long virtualDayOffset = 0;        // days the virtual clock has passed midnight
    int beepCount = 0;
    int tuneCount = 0;
    std::string lastTune;
    std::array<HeadlessPort, 2> ports;  // LPT1, LPT2

    // The date the program sees, as a shift from the real (or, headless, fixed) date.
    long dateShiftDays = 0;
    int headlessYear = 2026, headlessMonth = 12, headlessDay = 22;
};

extern PlatformState platform;

inline bool IsHeadless() { return platform.mode == PlatformMode::Headless; }

// Mode selection. StartTerminal takes over the terminal (restored at every way out);
// StartHeadless resets the page, the script and the clock for a test.
void StartTerminal();
void StopTerminal();
void StartHeadless();

// Ends the program at once with the exit status: the terminal is restored first. In
// headless mode it throws ProgramEnded to the test driver instead.
[[noreturn]] void EndProcess(int status);
// Ends the process as the signal would have, the terminal restored first, so the exit
// status says which signal it was. Headless: notes the signal and throws ProgramEnded.
[[noreturn]] void EndBySignal(int signalNumber);

// Screen operations.
void SetCursor(int row = 0, int column = 0, int visible = -1, int startLine = -1);  // 0/-1: unchanged
void SetColours(int foreground, int background, int border = -1);
void ClearScreen();
void WriteText(std::string_view text, bool endLine);
void TabTo(int column);
int CursorRow();
int CursorColumn();
enum class CellPart { Character, Attribute };
int ScreenCharAt(int row, int column, CellPart what);
void PutCell(int row, int column, uint8_t character, uint8_t attribute);
uint8_t CurrentAttribute();
void FlushScreen();  // present the page now (terminal mode); the key wait and delays do it too

// Keyboard. Keys are PC key texts: one byte, or byte 0 and a scan code. NextKey waits
// (blocking, no busy polling) for one. Keys that arrive before the program asks are kept
// in order, each marked with whether the program was visibly busy then: in a delay, or
// after more than a tenth of a second of work since the last key. DiscardKeysPressedWhileBusy drops the marked ones, so the
// rest of a burst (a paste, a fast typist, a slow link) is never lost.
// An ending signal noticed at the key wait runs platform.onEndingSignal and then ends
// the process by that signal (headless: throws ProgramEnded).
std::string NextKey();
void DiscardKeysPressedWhileBusy();
// Drops the characters (printable keys) that have already come with the key just taken,
// the rest of its burst, up to the first other key; returns how many. A field that is
// full refuses them all, with one chirp for the whole paste.
int DiscardWaitingCharacters();

// Speaker and clock.
void Beep();
void PlayTune(std::string_view music);
double SecondsSinceMidnight();
void Sleep(double seconds);

// Calendar date the program sees (the machine's clock is never changed).
struct CalendarDate {
    int year;
    int month;
    int day;
};
CalendarDate SystemDate();
// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and back.
long DaysFromCivil(int year, int month, int day);
CalendarDate CivilFromDays(long days);
void SetSystemDate(CalendarDate date);

// The local date and time of a moment given in nanoseconds since 1970 (a file's time).
struct LocalDateTime {
    int year, month, day, hour, minute;
};
LocalDateTime LocalDateTimeOf(int64_t nanoseconds);

// A pseudo-random fraction in [0, 1); seeded from the clock (fixed in headless mode).
void SeedRandom(double seed);
double RandomFraction();

}  // namespace zb
