// The headless test driver: runs real program code against the headless platform,
// with a key script, the virtual clock, a temporary data directory and ways to look at
// the screen at every key wait.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zb::test {

std::string Key(int scanCode);  // an extended key: byte 0 and the scan code
std::string FKey(int n);        // F1 to F10
extern const std::string kEnter, kEsc, kBackspace, kTab, kUp, kDown, kLeft, kRight, kHome, kEnd,
    kPgUp, kPgDn, kIns, kDel, kShiftTab;

// Puts every module's process-wide state back to its state at program start; the
// driver does it when it starts and when it ends.
void ResetModuleStates();

enum class RunEnd { Returned, ScriptEnded, ProgramEnded };

class Headless {
public:
    Headless();  // a fresh headless platform, default configuration, an empty temp directory
    ~Headless();
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    // Queue keys: each string is one key text. Type queues every byte as a key.
    void Keys(const std::vector<std::string>& keys);
    // Keys by name, separated by blanks: "Enter Esc Tab ShiftTab Backspace F1..F10 Up Down
    // Left Right Home End PgUp PgDn Ins Del", or a single character ("y", "5").
    void Press(std::string_view names);
    void Type(std::string_view text);
    void TypedAhead(const std::string& key);  // a key pressed while the program was busy
    // Keys that arrive together, as a paste does: the first when the program waits, the
    // rest while it handles the ones before.
    void Burst(std::string_view text);
    void BurstKeys(const std::vector<std::string>& keys);
    // An ending signal (SIGINT, SIGTERM, SIGHUP) arriving at the key wait, after the
    // keys queued before it.
    void Signal(int signalNumber);

    // Runs code until it returns, the script runs out or the program ends at once.
    RunEnd Run(const std::function<void()>& code);

    // The screen as UTF-8 text: one row (80 columns) or the whole page (25 rows).
    std::string Row(int row) const;
    std::string Text(int row, int column, int length) const;
    std::string Page() const;
    int Attribute(int row, int column) const;
    int Foreground(int row, int column) const { return Attribute(row, column) & 15; }
    int Background(int row, int column) const { return (Attribute(row, column) >> 4) & 7; }

    // Pages seen at each key wait, in order (the page as the user saw it before each key).
    std::vector<std::string> pagesAtWaits;
    std::function<void()> atKeyWait;  // extra check run at every key wait

    std::filesystem::path dir;  // temporary directory, removed at the end
    std::filesystem::path File(const std::string& name) const { return dir / name; }
    std::vector<uint8_t> ReadBytes(const std::string& name) const;
    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    std::filesystem::path previousDirectory_;
};

// The screen as the user sees it: a cell drawn in its own background colour (as the
// program erases its progress boxes) counts as blank.
std::string VisibleText(int row, int column, int length);
std::string VisiblePage();

// Compares a page with a golden file under tests/golden (created when missing and
// ZB_UPDATE_GOLDEN is set).
void ExpectPageMatchesGolden(const std::string& page, const std::string& goldenName);

}  // namespace zb::test
