#include "budgets/select_budget.h"

#include <algorithm>

#include "dates/basis.h"
#include "model/model.h"
#include "platform/platform.h"
#include "filing/budget_storage.h"
#include "filing/registry_screens.h"
#include "filing/screen_answers.h"
#include "store/budget_file.h"
#include "store/pay_schedule_file.h"
#include "store/registry.h"
#include "util/config.h"
#include "util/fileutil.h"
#include "util/format.h"
#include "util/prompts.h"
#include "util/run_state.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

SelectionState selection;

namespace {

constexpr int kListRows = 16;
constexpr int kListColumns = 7;
constexpr int kPageNames = kListRows * kListColumns;  // 112

std::string EightOf(const std::string& entry) {
    std::string name = entry.substr(0, 8);
    name.resize(8, ' ');
    return name;
}

// Where the list stands: the highlighted name (1-based), the leftmost list column shown
// and the largest value that column can take.
struct ListPosition {
    int index = 1;
    int firstColumn = 0;
    int lastFirstColumn = 0;
};

int ScreenRowOf(int k) { return (k - 1) % kListRows + 3; }
int ScreenColumnOf(int k, int firstColumn) { return ((k - 1) / kListRows - firstColumn) * 11 + 4; }

void DrawPage(const std::vector<std::string>& names, int fileCount, int firstColumn) {
    const int first = firstColumn * kListRows + 1;
    const int last = first + kPageNames - 1;
    int k = first;
    for (; k <= last && k <= fileCount; ++k) WriteAt(ScreenRowOf(k), ScreenColumnOf(k, firstColumn), EightOf(names[k]));
    if (fileCount > kPageNames) {
        for (; k <= last; ++k) WriteAt(ScreenRowOf(k), ScreenColumnOf(k, firstColumn) - 1, std::string(10, ' '));
    }
}

void WriteCell(const std::vector<std::string>& names, int k, int firstColumn, Role role) {
    UseColours(role);
    WriteAt(ScreenRowOf(k), ScreenColumnOf(k, firstColumn) - 1, " " + EightOf(names[k]) + " ");
}

// Moves the list position for one extended key; false when the key has no use here.
bool MoveForKey(int code, int fileCount, ListPosition& list) {
    int& index = list.index;
    int& column = list.firstColumn;
    const int lastColumn = list.lastFirstColumn;
    const int position = index - column * kListRows;
    switch (code) {
        case scan::kDown:
            if (column * kListRows + position < fileCount) {
                ++index;
                if (position == kPageNames) ++column;
            } else {
                index = 1;
                column = 0;
            }
            return true;
        case scan::kUp:
            if (position > 1) {
                --index;
            } else if (column > 0) {
                --index;
                --column;
            } else {
                index = fileCount;
                column = lastColumn;
            }
            return true;
        case scan::kLeft:
            if (position > kListRows) {
                index -= kListRows;
            } else if (column > 0) {
                index -= kListRows;
                --column;
            }
            return true;
        case scan::kRight:
            if (position <= kPageNames - kListRows) {
                if (index + kListRows <= fileCount) index += kListRows;
            } else if (column < lastColumn) {
                // From the page's last column the page scrolls in any case; the
                // highlight moves on only while that stays below the last name.
                if (index + kListRows < fileCount) index += kListRows;
                ++column;
            }
            return true;
        case scan::kPgUp:
            if (column > 7) {
                index -= kPageNames;
                column -= 7;
            } else if (column > 0) {
                index -= kListRows * column;
                column = 0;
            } else if (position > kListRows) {
                index = (position - 1) % kListRows + 1;
            }
            return true;
        case scan::kPgDn:
            if (column < lastColumn - 7) {
                index += kPageNames;
                column += 7;
            } else if (column < lastColumn) {
                index += kListRows * (lastColumn - column);
                column = lastColumn;
            } else if (position <= kPageNames - kListRows) {
                // The name in the same row of the page's last column.
                const int row = (position - 1) % kListRows + 1;
                index = column > 0 ? lastColumn * kListRows + kPageNames - kListRows + row
                                   : ((fileCount - 1) / kListRows) * kListRows + row;
                if (index > fileCount) index -= kListRows;
            }
            return true;
        case scan::kHome:
            index = 1;
            column = 0;
            return true;
        case scan::kEnd:
            index = fileCount;
            column = lastColumn;
            return true;
        default:
            return false;
    }
}

// The samples first, then the other names, each group in name order. The samples are
// told by their names, never by where a stand-in character would sort.
void SortSamplesFirst(std::vector<std::string>& names, int fileCount) {
    const auto first = names.begin() + 1;
    const auto samplesEnd = std::stable_partition(
        first, first + fileCount, [](const std::string& entry) { return IsSampleName(entry.substr(0, 8)); });
    const int samples = static_cast<int>(samplesEnd - first);
    SortNames(names, samples);
    std::vector<std::string> others(first + samples, first + fileCount);
    others.insert(others.begin(), std::string());
    SortNames(others, fileCount - samples);
    std::copy(others.begin() + 1, others.end(), first + samples);
}

// A listed budget whose file is gone could never be opened, nor deleted: the user may
// take its name off the list (nothing else is touched).
void OfferToUnlistMissingBudget(const std::string& name, const std::string& path) {
    if (FileExists(path) == kFileOk) return;
    ClearBottomLine();
    UseColours(Role::Prompt);
    Beep();
    WriteAt(25, 1, path + " is missing. Take " + name + " off the list? (Y/N) ");
    const bool unlist = AskYesNo();
    ClearBottomLine();
    if (unlist && RemoveFromRegistry(name)) --registry.fileCount;
}

// After the load has said what it left out of a damaged file.
void ShowKeptBackupNotice(const std::string& backupPath) {
    ClearBottomLine();
    UseColours(Role::Prompt);
    Beep();
    WriteAt(25, 1, (backupPath + " holds the last sound copy: it is kept. Press any key.").substr(0, 79));
    WaitKey();
    ClearBottomLine();
}

}  // namespace

void SortNames(std::vector<std::string>& names, int n) {
    int gap = 1;
    while (gap <= n) gap *= 2;
    do {
        gap = (gap - 1) / 2;
        if (gap < 1) break;
        bool swapped = true;
        while (swapped) {
            swapped = false;
            for (int i = 1; i <= n - gap; ++i) {
                if (names[i].compare(0, 8, names[i + gap], 0, 8) > 0) {
                    std::swap(names[i], names[i + gap]);
                    swapped = true;
                }
            }
        }
    } while (gap > 1);
}

std::string FileList(const std::vector<std::string>& names, int fileCount) {
    std::string chosen;
    UseColours(Role::Hint);
    WriteAt(1, 4, "Select from the following file names:-");
    UseColours(Role::SelectionFrame);
    ListPosition list;
    list.lastFirstColumn = fileCount > kPageNames ? (fileCount - 1) / kListRows - 6 : 0;
    DrawPage(names, fileCount, list.firstColumn);
    for (;;) {
        if (fileCount >= kPageNames) {
            UseColours(Role::Text);
            SetCursor(25, 1);
            WriteFormatted("File & of & files.    ",
                           {std::to_string(list.index), std::to_string(fileCount)}, true);
        }
        const int shown = list.index;
        const int shownColumn = list.firstColumn;
        WriteCell(names, shown, shownColumn, Role::NameCursor);
        bool ended = false;
        const Key pressed = WaitKey();
        if (pressed.Extended()) {
            const int code = pressed.code;
            if (code == scan::kF5) {
                ended = true;
            } else if (!MoveForKey(code, fileCount, list)) {
                Chirp();
            }
        } else if (pressed.code == key::kEnter) {
            chosen = EightOf(names[shown]);
            ended = true;
        } else if (pressed.code == key::kEsc) {
            ended = true;
        } else {
            Chirp();
        }
        WriteCell(names, shown, shownColumn, Role::SelectionFrame);
        if (ended) return chosen;
        if (list.firstColumn != shownColumn) DrawPage(names, fileCount, list.firstColumn);
    }
}

bool SelectExistingBudget() {
    UseColours(Role::Text);
    ClearScreen();
    HideCursor();
    UseColours(Role::Emphasis);
    WriteAt(1, 6, "Reading file names." + std::string(10, ' '));
    std::vector<std::string> names = ReadRegistryEntries(OnScreen());
    const int fileCount = static_cast<int>(names.size());
    names.insert(names.begin(), std::string());  // entry 0 is not used
    for (size_t i = 1; i < names.size(); ++i) {
        names[i].resize(9, ' ');  // the spare character
    }
    UseColours(Role::SelectionFrame);
    DrawFrame(2, 1, 19, 80);

    std::string chosen;
    if (fileCount == 0) {
        ClearBottomLine();
        UseColours(Role::Label);
        Beep();
        WriteAt(25, 1, " THERE ARE NO BUDGET FILES IN THIS DIRECTORY.  Press any key to exit.");
        WaitKey();
    } else {
        const bool sampleMarked = std::any_of(names.begin() + 1, names.end(), [](const std::string& entry) {
            return IsSampleName(entry.substr(0, 8));
        });
        UseColours(Role::Message);
        WriteAt(1, 6, "Sorting file names.");
        SortSamplesFirst(names, fileCount);
        if (sampleMarked) {
            UseColours(Role::SelectionFrame);
            DrawFrame(19, 1, 24, 80);
            std::string bar;
            for (int i = 0; i < 78; ++i) bar += Cp437("─");
            WriteAt(19, 1, Cp437("╟") + bar + Cp437("╢"));
            WriteAt(20, 3, "The sample budget is processed like any other budget, with one exception: it");
            WriteAt(21, 3, "is automatically restored to its original state when you quit this program.");
            WriteAt(22, 3, "If you revise the sample budget, leave it for another budget and then return");
            WriteAt(23, 3, "to it without having quit this program, your revisions will be intact.");
        }
        UseColours(Role::Emphasis);
        WriteAt(25, 67, "<Esc>:Abandon");
        chosen = FileList(names, fileCount);
    }

    UseColours(Role::Text);
    ClearScreen();
    const std::string name = TrimRight(chosen);
    if (!chosen.empty() && !BudgetNameIsSafe(name)) {
        ShowUnsafeNameNotice(name);
        chosen.clear();
    }
    if (chosen.empty()) {
        return false;
    }

    ResetBudget();
    budget.fileName = name + ".BGT";
    HideCursor();
    SetCursor(1, 1);
    UseColours(Role::Message);
    WriteText("Backing up file " + budget.fileName + ".", false);
    const std::string path = BudgetFilePath(budget.fileName);
    const std::string backupPath = BudgetBackupPath(budget.fileName);
    bool opened = true;
    // A damaged budget file is not copied over a sound backup, which then holds the last
    // sound copy of the budget.
    const bool backupKept = !IsSampleName(name) && BackupIsLastSoundCopy(path, backupPath);
    if (backupKept) {
        budget.isSample = false;
    } else if (!IsSampleName(name)) {
        budget.isSample = false;
        opened = CopyWithRetry(path, backupPath);
        if (opened) BackUpPaySchedule(name);
    } else {
        budget.isSample = true;
        if (!selection.sampleCopied) {
            run.sampleTempName = name + ".B@T";
            run.samplePath = path;
            if (CopyWithRetry(path, run.sampleTempName)) {
                selection.sampleCopied = true;
            } else {
                run.sampleTempName.clear();
                opened = false;
            }
        }
    }
    if (!opened) {
        // Nothing was opened: no budget may look open.
        budget.fileName.clear();
        budget.isSample = false;
        OfferToUnlistMissingBudget(name, path);
        return false;
    }

    UseColours(Role::Message);
    WriteAt(1, 1, "File " + budget.fileName + (backupKept ? " is damaged." : " is backed up."));
    LoadBudget(budget.fileName);
    if (backupKept) ShowKeptBackupNotice(backupPath);
    budget.yearText = (budget.year < 0 ? "" : " ") + std::to_string(budget.year);
    if (!BudgetBasis(Basis::Show) || !BudgetBasis(Basis::GetBasis)) {
        // A damaged file whose year has no calendar: the refusal has been shown, and a
        // budget without weeks is never opened.
        CloseBudget();
        budget.fileName.clear();
        budget.isSample = false;
        return false;
    }
    UseColours(Role::FileName);
    WriteAt(1, 64, "File " + budget.fileName);
    Chirp();
    return true;
}

}  // namespace zb
