// Reading the help file into the topic tables, and writing help files.
#include <cstdint>
#include <string>
#include <vector>

#include "help/help.h"
#include "platform/system/files.h"
#include "platform/platform.h"
#include "util/fileutil.h"
#include "util/format.h"
#include "util/run_state.h"
#include "util/screen.h"
#include "util/text.h"

namespace zb {

// PrepareHelp fills this and the viewer reads it.
HelpState help;

namespace {

// 7 * 14 = 98 bytes, checked as one block before any entry is read.
constexpr int kDirectoryBytes = kHelpTopicCount * kHelpDirectoryEntryBytes;
constexpr int kNameBytes = 8;


// Does not check the range: the caller must know that four bytes exist at `at`. Low byte first, so
// 01 02 00 00 reads as 513. Values from 2^31 up turn negative, which the position checks of the
// callers then reject.
int32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t value = uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 |
                     uint32_t{bytes[at + 2]} << 16 | uint32_t{bytes[at + 3]} << 24;
    return static_cast<int32_t>(value);
}

// Signed, so a stored count above 32767 comes out negative and PrepareHelp treats the topic as
// having no lines.
int16_t Read16(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<int16_t>(uint16_t{bytes[at]} | uint16_t(bytes[at + 1] << 8));
}

void Append16(std::vector<uint8_t>& bytes, int value) {
    auto bits = static_cast<uint16_t>(value);
    bytes.push_back(static_cast<uint8_t>(bits & 0xFF));
    bytes.push_back(static_cast<uint8_t>(bits >> 8));
}

// Keeps the low 32 bits, low byte first, the order Read32 expects.
void Append32(std::vector<uint8_t>& bytes, int64_t value) {
    auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>((bits >> shift) & 0xFF));
}

// The trailing blanks cover the leftover character when the count loses a digit, as from 10 to 9.
std::string LinesToGo(int count) {
    return FormatText("& lines to go.  ", {" " + std::to_string(count)});
}

// Reads the N line records of one directory entry from its first-record position,
// showing the progress on `row`. Lines go into `table` when it is given (a topic of
// that width); false when a record lies outside the file, is shorter than 3 bytes or
// would expand beyond the width.
bool ReadTopicLines(const std::vector<uint8_t>& bytes, int count, int32_t firstPosition, int row,
                    std::vector<std::string>* table, int width) {
    const int64_t size = static_cast<int64_t>(bytes.size());
    // From a position counted from 1 to an offset counted from 0. The 64-bit type keeps the sums
    // below from overflowing, even with a damaged position.
    int64_t at = int64_t{firstPosition} - 1;
    for (int k = 1; k <= count; ++k) {
        if (at < 0 || at >= size) return false;
        const int length = bytes[static_cast<size_t>(at)];
        // Two marker bytes and at least one body byte make the minimum of 3. The second test keeps
        // the whole record inside the file before a view of it is made.
        if (length < 3 || at + 1 + length > size) return false;
        std::string_view record(reinterpret_cast<const char*>(bytes.data()) + at + 1,
                                static_cast<size_t>(length));
        if (table) {
            // Measured before expanding, so that the replacement below cannot make a table line
            // longer than its topic's width.
            if (UnbunchedLength(record) > width) return false;
            // Overwrites the front of a line that is already all blanks, so a 40-character text in
            // a topic of width 44 keeps four blanks at its end. The table must already hold
            // `count` lines.
            std::string text = UnbunchLine(record);
            (*table)[static_cast<size_t>(k - 1)].replace(0, text.size(), text);
        }
        at += 1 + length;
        WriteAt(row, 50, LinesToGo(count - k + 1));
    }
    return true;
}

}  // namespace

// Both sides are compared in lower case, and the trimming lets the blank-padded names of the
// directory match.
int HelpTopicIndex(std::string_view name) {
    const std::string wanted = LowerCase(TrimRight(name));
    for (int i = 0; i < kHelpTopicCount; ++i) {
        if (wanted == kHelpTopics[static_cast<size_t>(i)].name) return i;
    }
    return -1;
}

// Old topics are dropped first, so an early return leaves none of them behind. A bad directory
// stops everything, while a bad topic costs only itself.
void PrepareHelp() {
    help.helpReady = false;
    for (auto& table : help.lines) table.clear();

    const std::string path = Path(run.programDirectory, "VELHELP.TXT");
    if (FileExists(path) != 0) return;
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path, bytes) != kFileOk) return;
    const int64_t size = static_cast<int64_t>(bytes.size());
    // Without four bytes there is no directory position to read, and size - 4 would be negative.
    if (size < 4) return;
    const int32_t directory = Read32(bytes, static_cast<size_t>(size - 4));
    // The whole directory must fit: in a file of 500 bytes it can start at 403 at the latest,
    // since 402 + 98 = 500. This check covers the entry reads in the loop below.
    if (directory < 1 || int64_t{directory} - 1 + kDirectoryBytes > size) return;
    // Set before the topics are read, so it says nothing about a single topic; an empty line table
    // marks one that failed.
    help.helpReady = true;

    const int row = CursorRow();
    const std::string dots = Cp437("∙∙∙∙∙∙∙");
    for (int e = 0; e < kHelpTopicCount; ++e) {
        const size_t entry = static_cast<size_t>(directory - 1 + e * kHelpDirectoryEntryBytes);
        std::string rawName(reinterpret_cast<const char*>(bytes.data()) + entry, kNameBytes);
        const std::string name = LowerCase(TrimRight(rawName));
        const int count = Read16(bytes, entry + kNameBytes);
        const int32_t first = Read32(bytes, entry + kNameBytes + 2);
        WriteAt(row, 23, FormatText("UnBunching &&& text" + dots, {"\"", name, "\""}));

        const int topic = HelpTopicIndex(name);
        // Stays null for a name not in kHelpTopics. The records are then still walked and counted
        // down, but nothing is stored.
        std::vector<std::string>* table = nullptr;
        int width = 0;
        if (topic >= 0) {
            width = kHelpTopics[static_cast<size_t>(topic)].width;
            table = &help.lines[static_cast<size_t>(topic)];
            // Sized in advance with blank lines because ReadTopicLines writes by index. If two
            // entries share a name, the later one replaces the earlier.
            table->assign(static_cast<size_t>(count > 0 ? count : 0), std::string(static_cast<size_t>(width), ' '));
        }
        // A failure may come halfway through, so the lines already read are thrown away too.
        if (!ReadTopicLines(bytes, count, first, row, table, width) && table) table->clear();
        FlushScreen();  // the progress is the only sign of the work: let the terminal show it
    }
}

// Lays out all line records first, then the directory, then its position, since each part needs
// positions known only after the one before. After a failure `bytes` may hold a partial file. Line
// widths are not compared with kHelpTopics here; ReadTopicLines rejects a line that is too wide.
bool PackHelpFile(const std::vector<HelpTopicText>& topics, std::vector<uint8_t>& bytes,
                  std::string& problem) {
    bytes.clear();
    if (topics.size() > kHelpTopicCount) {
        problem = "more than seven topics";
        return false;
    }
    std::vector<int64_t> firstPositions;
    for (const HelpTopicText& topic : topics) {
        if (topic.name.size() > kNameBytes) {
            problem = "topic name longer than 8 characters: " + topic.name;
            return false;
        }
        // The largest count that Read16 gives back as a positive number.
        if (topic.lines.size() > 32767) {
            problem = "too many lines in topic " + topic.name;
            return false;
        }
        // Taken before the topic's lines are added: with 200 bytes already written, its first
        // record is at position 201.
        firstPositions.push_back(static_cast<int64_t>(bytes.size()) + 1);
        for (size_t k = 0; k < topic.lines.size(); ++k) {
            // An empty line would pack to its two marker bytes alone, below the three that
            // ReadTopicLines demands; one blank brings it to three.
            const std::string bunched = BunchLine(topic.lines[k].empty() ? " " : topic.lines[k]);
            // The length is stored in a single byte, hence the limit of 255.
            if (bunched.empty() || bunched.size() > 255) {
                problem = "line " + std::to_string(k + 1) + " of topic " + topic.name + " cannot be packed";
                return false;
            }
            bytes.push_back(static_cast<uint8_t>(bunched.size()));
            bytes.insert(bytes.end(), bunched.begin(), bunched.end());
        }
    }
    const int64_t directory = static_cast<int64_t>(bytes.size()) + 1;
    // Writes seven entries however few topics are given, because PrepareHelp expects the full 98
    // bytes; spare entries get no lines and the harmless position 1.
    for (size_t e = 0; e < kHelpTopicCount; ++e) {
        std::string name = e < topics.size() ? topics[e].name : "";
        name.resize(kNameBytes, ' ');
        bytes.insert(bytes.end(), name.begin(), name.end());
        Append16(bytes, e < topics.size() ? static_cast<int>(topics[e].lines.size()) : 0);
        Append32(bytes, e < topics.size() ? firstPositions[e] : 1);
    }
    // Must come last, as PrepareHelp looks for it in the file's final four bytes.
    Append32(bytes, directory);
    return true;
}

}  // namespace zb
