// The help facility: the packed help file VELHELP.TXT in the program directory, its
// one-time expansion into seven topic tables, and the viewer that shows a topic full
// screen or in a window over the view that asked for it. Also the run-length packing
// ("bunching") by which every line of the file is stored, and the writer of whole help
// files that the template build uses.
//
// Help file layout (integers little-endian, positions counted from 1):
//   line records: one length byte n (3 or more), then n bytes of bunched line;
//   the topic directory: seven entries of 14 bytes (8-byte blank-padded name, 16-bit
//   line count, 32-bit position of the topic's first line record);
//   the last 4 bytes: 32-bit position of the directory.
// Damage in a file (positions outside it, short or overlong records, lines wider than
// their topic, topics without lines) never reads outside the file: the damaged topic
// is not available, the others work.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

constexpr int kHelpTopicCount = 7;
constexpr uint8_t kPageEndCharacter = 16;  // first character of a line that ends a page
constexpr int kHelpDirectoryEntryBytes = 14;

// Where and how a topic is shown.
struct HelpTopicLayout {
    const char* name;   // lower case
    int width;          // characters per line
    bool fullScreen;    // main, in, out: a whole screen with a frame and a title
    int top;            // first window row
    int column;         // window column
    int height;         // window rows
    const char* title;  // full-screen topics only
    int titleColumn;
};

inline constexpr std::array<HelpTopicLayout, kHelpTopicCount> kHelpTopics{{
    {"main", 68, true, 3, 7, 21, " FEATURES AND LIMITATIONS ", 28},
    {"in", 68, true, 3, 7, 21, " INPUT SUGGESTIONS ", 32},
    {"out", 68, true, 3, 7, 21, " OUTPUT INFORMATION ", 31},
    {"expected", 44, false, 16, 5, 8, "", 0},
    {"quarters", 43, false, 8, 5, 10, "", 0},
    {"recur", 60, false, 15, 9, 11, "", 0},
    {"term", 60, false, 15, 9, 11, "", 0},
}};

// The topic's index in kHelpTopics for a name in any letter case (trailing blanks
// ignored), or -1.
int HelpTopicIndex(std::string_view name);

struct HelpState {
    bool helpReady = false;        // the help file was found and its topics read
    bool helpUnavailable = false;  // a preparation on request found no file; never cleared
    // Per topic, its lines, each exactly the topic's width. Empty when the topic is
    // not available (never prepared, not in the file, or damaged).
    std::array<std::vector<std::string>, kHelpTopicCount> lines;
};

extern HelpState help;

// Reads and expands the help file, writing its progress on the cursor's row. Leaves
// helpReady clear when the file is missing or its directory cannot be read.
void PrepareHelp();

// Shows one topic ("MAIN", "IN", "OUT", "EXPECTED", "QUARTERS", "recur", "term", in any
// letter case) until the user leaves with Esc, F1 or (full-screen topics) F5. The
// caller saves the screen with ScreenStack(Stack::Put) just before; ShowHelp restores it.
void ShowHelp(std::string_view topic);

// Bunched lines: two marker bytes M1 M2, then the body. With M2 = 0 a body byte M1
// starts a run "M1 count character"; otherwise the pair M1 M2 starts a run
// "M1 M2 count character". Every other byte stands for itself.
std::string UnbunchLine(std::string_view bunched);
int UnbunchedLength(std::string_view bunched);
// The bunched form of a line; the empty text when no marker can be found for it.
std::string BunchLine(std::string_view text);

// One topic's source for a help file: its name and its lines (code page 437).
struct HelpTopicText {
    std::string name;
    std::vector<std::string> lines;
};

// The bytes of a help file holding these topics, in this order. An empty line is
// stored as one blank. False, with a reason in `problem`, when a line cannot be stored
// (no marker for it, or its bunched form longer than 255 bytes).
bool PackHelpFile(const std::vector<HelpTopicText>& topics, std::vector<uint8_t>& bytes,
                  std::string& problem);

}  // namespace zb
