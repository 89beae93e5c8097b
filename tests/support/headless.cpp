#include "support/headless.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "budgets/select_budget.h"
#include "calc/compute.h"
#include "cli/subcommands.h"
#include "config/config_menu.h"
#include "dates/basis.h"
#include "dates/system_date.h"
#include "edit/editor.h"
#include "graf/graf.h"
#include "help/help.h"
#include "items/entry.h"
#include "main/program.h"
#include "menus/menu.h"
#include "model/model.h"
#include "platform/system/files.h"
#include "platform/terminal/keys.h"
#include "platform/platform.h"
#include "print/print_job.h"
#include "print/printer_config.h"
#include "print/printer_table.h"
#include "store/budget_file.h"
#include "store/registry.h"
#include "user/identification.h"
#include "user/identification_form.h"
#include "util/config.h"
#include "util/run_state.h"
#include "util/screen.h"
#include "util/text.h"
#include "views/payday_view.h"

namespace zb::test {

std::string Key(int scanCode) { return ExtendedKey(scanCode); }
std::string FKey(int n) { return FunctionKey(n); }
const std::string kEnter = kEnterKey, kEsc = kEscKey, kBackspace = kBackspaceKey, kTab = kTabKey,
                  kUp = Key(scan::kUp), kDown = Key(scan::kDown), kLeft = Key(scan::kLeft),
                  kRight = Key(scan::kRight), kHome = Key(scan::kHome), kEnd = Key(scan::kEnd),
                  kPgUp = Key(scan::kPgUp), kPgDn = Key(scan::kPgDn), kIns = Key(scan::kIns),
                  kDel = Key(scan::kDel), kShiftTab = Key(scan::kShiftTab);

// Every module record of the program above the platform (each record a header of src
// declares `extern`) as it is when the program starts, so no test sees what an earlier
// one left. The platform's records are its own: StartHeadless starts them afresh. The
// test ModuleRecordsAreReset fails when a record of src is missing from this list.
void ResetModuleStates() {
    configuration = Configuration{};
    screen = ScreenServices{};
    run = RunState{};
    program = ProgramState{};
    registry = Registry{};
    fileFaults = FileFaults{};
    budget = Budget{};
    budgetFile = BudgetFileState{};
    systemDateState = SystemDateState{};
    fieldEditor = FieldEditorState{};
    menu = MenuState{};
    selection = SelectionState{};
    itemEntry = ItemEntryState{};
    identification = IdentificationState{};
    help = HelpState{};
    printJob = PrintJob{};
    printerTable = FixedPrinterTable();
    presentations = GraphicsState{};
    configurationMenu = ConfigurationMenuState{};
    subcommand = SubcommandState{};
    paydayView = PaydayViewState{};
    ApplyDisplayMode();  // the page's colour mode follows the configuration
}

Headless::Headless() {
    StartHeadless();
    ResetModuleStates();
    // $TMPDIR lets a run that writes many files keep them in memory (/dev/shm).
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zbtest.XXXXXX";
    char* made = mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("mkdtemp failed in " + pattern);
    dir = made;
    previousDirectory_ = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    platform.onKeyWait = [this] {
        pagesAtWaits.push_back(Page());
        if (atKeyWait) atKeyWait();
    };
}

Headless::~Headless() {
    ResetModuleStates();
    platform.onKeyWait = nullptr;
    std::error_code ignored;
    std::filesystem::current_path(previousDirectory_, ignored);
    std::filesystem::remove_all(dir, ignored);
}

void Headless::Keys(const std::vector<std::string>& keys) {
    for (const auto& k : keys) platform.script.push_back({k, KeyArrival::AtWait});
}

void Headless::Press(std::string_view names) {
    static const std::map<std::string, std::string> named = {
        {"Enter", kEnter}, {"Esc", kEsc}, {"Tab", kTab}, {"ShiftTab", kShiftTab},
        {"Backspace", kBackspace}, {"Up", kUp}, {"Down", kDown}, {"Left", kLeft},
        {"Right", kRight}, {"Home", kHome}, {"End", kEnd}, {"PgUp", kPgUp}, {"PgDn", kPgDn},
        {"Ins", kIns}, {"Del", kDel}, {"F1", FKey(1)}, {"F2", FKey(2)}, {"F3", FKey(3)},
        {"F4", FKey(4)}, {"F5", FKey(5)}, {"F6", FKey(6)}, {"F7", FKey(7)}, {"F8", FKey(8)},
        {"F9", FKey(9)}, {"F10", FKey(10)}, {"Space", " "}};
    std::istringstream words{std::string(names)};
    std::string word;
    while (words >> word) {
        auto it = named.find(word);
        if (it != named.end()) {
            Keys({it->second});
        } else if (word.size() == 1) {
            Keys({word});
        } else {
            throw std::invalid_argument("unknown key name " + word);
        }
    }
}

void Headless::Type(std::string_view text) {
    for (char c : text) platform.script.push_back({std::string(1, c), KeyArrival::AtWait});
}

void Headless::TypedAhead(const std::string& key) { platform.script.push_back({key, KeyArrival::WhileBusy}); }

void Headless::BurstKeys(const std::vector<std::string>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
        platform.script.push_back({keys[i], i == 0 ? KeyArrival::AtWait : KeyArrival::InBurst});
    }
}

void Headless::Burst(std::string_view text) {
    std::vector<std::string> keys;
    for (char c : text) keys.emplace_back(1, c);
    BurstKeys(keys);
}

void Headless::Signal(int signalNumber) { platform.script.push_back({"", KeyArrival::AtWait, signalNumber}); }

RunEnd Headless::Run(const std::function<void()>& code) {
    try {
        code();
        return RunEnd::Returned;
    } catch (const ScriptEnded&) {
        return RunEnd::ScriptEnded;
    } catch (const ProgramEnded&) {
        return RunEnd::ProgramEnded;
    }
}

std::string Headless::Text(int row, int column, int length) const {
    std::string bytes;
    for (int c = column; c < column + length && c <= kScreenColumns; ++c) {
        bytes += static_cast<char>(ScreenCharAt(row, c, CellPart::Character));
    }
    return Utf8FromCp437(bytes);
}

std::string Headless::Row(int row) const { return Text(row, 1, kScreenColumns); }

std::string Headless::Page() const {
    std::string page;
    for (int r = 1; r <= kScreenRows; ++r) page += Row(r) + "\n";
    return page;
}

std::string VisibleText(int row, int column, int length) {
    std::string bytes;
    for (int c = column; c < column + length && c <= kScreenColumns; ++c) {
        const int attribute = ScreenCharAt(row, c, CellPart::Attribute);
        const bool hidden = (attribute & 15) == ((attribute >> 4) & 7);
        bytes += hidden ? ' ' : static_cast<char>(ScreenCharAt(row, c, CellPart::Character));
    }
    return Utf8FromCp437(bytes);
}

std::string VisiblePage() {
    std::string page;
    for (int r = 1; r <= kScreenRows; ++r) page += VisibleText(r, 1, kScreenColumns) + "\n";
    return page;
}

int Headless::Attribute(int row, int column) const {
    return ScreenCharAt(row, column, CellPart::Attribute);
}

std::vector<uint8_t> Headless::ReadBytes(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Headless::WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::filesystem::create_directories((dir / name).parent_path());
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ExpectPageMatchesGolden(const std::string& page, const std::string& goldenName) {
    std::filesystem::path path = std::filesystem::path(ZB_SOURCE_DIR) / "tests/golden" / goldenName;
    if (!std::filesystem::exists(path) && std::getenv("ZB_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << page;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "missing golden screen " << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(page, expected.str()) << "golden screen " << goldenName;
}

}  // namespace zb::test
