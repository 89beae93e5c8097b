#include "cli/subcommands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>

#include "cli/arguments.h"
#include "cli/budget_access.h"
#include "cli/csv.h"
#include "cli/json.h"
#include "platform/system/files.h"
#include "platform/platform.h"
#include "store/registry.h"
#include "util/text.h"

namespace zb {

namespace {

std::string LastChange(int64_t nanoseconds) {
    const std::time_t seconds = static_cast<std::time_t>(nanoseconds / 1000000000);
    const std::tm* local = std::localtime(&seconds);
    if (!local) return "";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local);
    return text;
}

struct ListedBudget {
    std::string name;
    std::string year;
    std::string owner;
    std::string items;
    std::string changed;
    std::string note;  // why the other fields are empty
};

ListedBudget Describe(const std::string& name) {
    ListedBudget listed;
    listed.name = Utf8FromCp437(name);
    if (!BudgetNameIsSafe(name)) {
        listed.note = "(cannot be used as a file name)";
        return listed;
    }
    StoredBudget stored;
    std::string problem, warning;
    if (!ReadStoredBudget(name, stored, problem, warning)) {
        listed.note = "(file missing or unreadable)";
        return listed;
    }
    listed.year = std::to_string(stored.parsed.image.header.year);
    listed.owner = Utf8FromCp437(OwnerName(stored.owner));
    listed.items = std::to_string(stored.parsed.image.items.size());
    listed.changed = LastChange(stored.modifiedNanoseconds);
    return listed;
}

std::string Padded(const std::string& text, size_t width) {
    size_t shown = 0;  // characters, not bytes
    for (char c : text) shown += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return text + std::string(shown < width ? width - shown : 1, ' ');
}

}  // namespace

std::string Harmless(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    }
    return out;
}

int Failure(std::string_view command, const std::string& message) {
    std::fprintf(stderr, "zbudget %s: %s\n", Harmless(command).c_str(), Harmless(message).c_str());
    return kExitFailed;
}

int UsageError(std::string_view command, const std::string& message) {
    const std::string name = Harmless(command);
    std::fprintf(stderr, "zbudget %s: %s\nTry 'zbudget %s --help'.\n", name.c_str(), Harmless(message).c_str(),
                 name.c_str());
    return kExitUsage;
}

void Warning(std::string_view command, const std::string& message) {
    std::fprintf(stderr, "zbudget %s: warning: %s\n", Harmless(command).c_str(), Harmless(message).c_str());
}

namespace {

// The first failure is the one to report: later writes to a broken stream fail anyway.
bool NoteOutputFailure() {
    if (subcommand.outputError == 0) subcommand.outputError = errno != 0 ? errno : EIO;
    return false;
}

}  // namespace

bool WriteOut(const std::string& text) {
    if (subcommand.outputError != 0) return false;
    errno = 0;
    if (StandardDescriptorWasClosed(1)) {
        errno = EBADF;
        return NoteOutputFailure();
    }
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) return NoteOutputFailure();
    if (std::fflush(stdout) != 0) return NoteOutputFailure();
    return true;
}

void Report(std::string_view command, const std::string& text) {
    if (WriteOut(text)) return;
    Warning(command, std::string("done; its report could not be written to standard output: ") + std::strerror(subcommand.outputError));
    subcommand.outputError = 0;
    DiscardUnwrittenOutput();
}

bool OutputIsStandard(const SubcommandArguments& arguments) {
    return !arguments.Has(Option::Output) || arguments.Value(Option::Output) == "-";
}

int WriteResult(std::string_view command, const SubcommandArguments& arguments, const std::string& bytes) {
    if (OutputIsStandard(arguments)) {
        WriteOut(bytes);
        return kExitDone;
    }
    const std::string path = arguments.Value(Option::Output);
    if (path.empty()) return UsageError(command, "-o needs a file name (\"-\" for standard output)");
    if (int code = WriteNamedFile(CallerPath(path), std::vector<uint8_t>(bytes.begin(), bytes.end()));
        code != kFileOk) {
        return Failure(command, "cannot write " + path + ": " + ResultText(code));
    }
    return kExitDone;
}

bool ReadNamedBudget(std::string_view command, const std::string& wanted, bool compute, StoredBudget& stored) {
    std::string problem, warning;
    if (!ReadStoredBudget(wanted, stored, problem, warning)) {
        Failure(command, problem);
        return false;
    }
    if (!warning.empty()) Warning(command, warning);
    if (compute && !OpenAndCompute(stored, problem)) {
        Failure(command, problem);
        return false;
    }
    return true;
}

int ListCommand(const SubcommandArguments& arguments) {
    if (!arguments.positional.empty()) return UsageError("list", "list takes no names");
    Format format;
    if (!arguments.ChosenFormat(format)) return UsageError("list", arguments.FormatProblem());
    if (arguments.Has(Option::Names) && arguments.Has(Option::Format)) {
        return UsageError("list", "give --names or --format, not both");
    }
    std::vector<std::string> names;
    std::string problem;
    if (!RegisteredNames(names, problem)) return Failure("list", problem);
    if (arguments.Has(Option::Names)) {
        std::string out;
        for (const std::string& name : names) out += Utf8FromCp437(name) + "\n";
        return WriteResult("list", arguments, out);
    }

    std::string out;
    // A count is named as one (item_count), in the CSV header as in the JSON.
    if (format == Format::Csv) out = CsvRecord({"name", "year", "owner", "item_count", "last_change"});
    if (format == Format::Text) {
        out = Padded("NAME", 10) + Padded("YEAR", 6) + Padded("OWNER", 28) + Padded("ITEMS", 7) + "LAST CHANGE\n";
    }
    if (format == Format::Json) out = "[";
    for (size_t i = 0; i < names.size(); ++i) {
        const ListedBudget listed = Describe(names[i]);
        if (format == Format::Csv) {
            out += CsvRecord({listed.name, listed.year, listed.owner, listed.items, listed.changed});
        } else if (format == Format::Json) {
            out += (i == 0 ? "\n  " : ",\n  ") + std::string("{\"name\": ") + JsonString(listed.name) +
                   ", \"year\": " + (listed.year.empty() ? "null" : listed.year) +
                   ", \"owner\": " + JsonString(listed.owner) +
                   ", \"item_count\": " + (listed.items.empty() ? "null" : listed.items) +
                   ", \"last_change\": " + (listed.changed.empty() ? "null" : JsonString(listed.changed)) + "}";
        } else if (!listed.note.empty()) {
            out += Padded(listed.name, 10) + listed.note + "\n";
        } else {
            out += Padded(listed.name, 10) + Padded(listed.year, 6) + Padded(listed.owner, 28) +
                   Padded(listed.items, 7) + listed.changed + "\n";
        }
    }
    if (format == Format::Json) out += names.empty() ? "]\n" : "\n]\n";
    return WriteResult("list", arguments, out);
}

SubcommandState subcommand;

std::string CallerPath(const std::string& path) {
    if (path.empty() || path[0] == '/' || subcommand.callerDirectory.empty()) return path;
    const std::string& directory = subcommand.callerDirectory;
    return directory.back() == '/' ? directory + path : directory + "/" + path;
}

// The subcommands run the program's code with no terminal: the platform's headless page,
// whose clock and date would otherwise be the fixed ones of the tests. Printouts and
// the names of their files carry the real date and time.
void UseTheRealDate() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local) return;
    platform.headlessYear = local->tm_year + 1900;
    platform.headlessMonth = local->tm_mon + 1;
    platform.headlessDay = local->tm_mday;
    platform.virtualDayOffset = 0;
    platform.virtualSeconds = local->tm_hour * 3600.0 + local->tm_min * 60.0 + local->tm_sec;
}

namespace {

// A subcommand that did its work but could not write its output has failed: the last
// flush shows errors that buffered writes left unreported.
int WithOutputChecked(std::string_view name, int status) {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) NoteOutputFailure();
    std::clearerr(stdout);
    if (subcommand.outputError == 0) return status;
    Failure(name, std::string("cannot write the output: ") + std::strerror(subcommand.outputError));
    subcommand.outputError = 0;
    return status == kExitUsage ? status : kExitFailed;
}

int RunNamed(std::string_view name, const SubcommandArguments& arguments) {
    if (arguments.help) {
        WriteOut(SubcommandHelp(name));
        return kExitDone;
    }
    if (!arguments.problem.empty()) return UsageError(name, arguments.problem);
    const Subcommand* row = FindSubcommand(name);
    if (!row) return UsageError(name, "no such subcommand");
    // The program's code may wait for a key where a screen would ask; with no terminal
    // and no keys that ends the wait at once, and the subcommand reports a failure
    // instead of leaving a half-done change.
    try {
        return row->run(arguments);
    } catch (const std::exception& stopped) {
        return Failure(name, std::string("stopped where the program would ask the user (") + stopped.what() + ")");
    }
}

}  // namespace

int RunSubcommand(std::string_view name, const SubcommandArguments& arguments, const std::string& callerDirectory) {
    subcommand.callerDirectory = callerDirectory;
    subcommand.outputError = 0;
    UseTheRealDate();
    return WithOutputChecked(name, RunNamed(name, arguments));
}

}  // namespace zb
