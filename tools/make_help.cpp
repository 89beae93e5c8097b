// Build step: packs the help texts data/help/<topic>.txt (UTF-8, one file per topic)
// into <output>/PROGRAM/VELHELP.TXT with the program's own line packing.
//
// Text files: each line at most the topic's width (trailing blanks are dropped). A line
// that begins with "►" ends a page: blank lines are put in front of it so that it is
// the last row of its page; a page longer than the topic's window is an error. Blank
// lines at the end of a file are dropped.
//
// Usage: make_help <source directory> <output directory>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "help/help.h"
#include "platform/system/files.h"
#include "util/text.h"

namespace {

bool Fail(const std::string& message) {
    std::fprintf(stderr, "make_help: %s\n", message.c_str());
    return false;
}

// The topic's lines laid out in pages, or false with a message.
bool ReadTopic(const std::string& path, const zb::HelpTopicLayout& layout, std::vector<std::string>& lines) {
    std::vector<uint8_t> bytes;
    if (zb::ReadWholeFile(path, bytes) != zb::kFileOk) return Fail("cannot read " + path);
    std::vector<std::string> source;
    std::string current;
    for (uint8_t byte : bytes) {
        if (byte == '\n') {
            source.push_back(current);
            current.clear();
        } else if (byte != '\r') {
            current += static_cast<char>(byte);
        }
    }
    if (!current.empty()) source.push_back(current);

    lines.clear();
    size_t pageStart = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        const std::string where = path + ":" + std::to_string(i + 1);
        std::string text;
        try {
            text = zb::TrimRight(zb::Cp437(source[i]));
        } catch (const std::invalid_argument&) {
            return Fail(where + ": a character without a code page 437 form");
        }
        for (size_t c = 0; c < text.size(); ++c) {
            const auto byte = static_cast<uint8_t>(text[c]);
            if (byte < 32 && !(c == 0 && byte == zb::kPageEndCharacter)) {
                return Fail(where + ": a control character");
            }
        }
        if (static_cast<int>(text.size()) > layout.width) {
            return Fail(where + ": longer than " + std::to_string(layout.width) + " characters");
        }
        const bool pageEnd = !text.empty() && static_cast<uint8_t>(text[0]) == zb::kPageEndCharacter;
        if (pageEnd) {
            const size_t used = lines.size() - pageStart + 1;
            if (used > static_cast<size_t>(layout.height)) {
                return Fail(where + ": page longer than " + std::to_string(layout.height) + " lines");
            }
            lines.insert(lines.end(), static_cast<size_t>(layout.height) - used, "");
        }
        lines.push_back(text);
        if (pageEnd) pageStart = lines.size();
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty()) return Fail(path + ": no text");
    if (lines.size() > pageStart + static_cast<size_t>(layout.height)) {
        return Fail(path + ": last page longer than " + std::to_string(layout.height) + " lines");
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_help <source directory> <output directory>\n");
        return 2;
    }
    const std::string source = argv[1];
    const std::string output = argv[2];

    std::vector<zb::HelpTopicText> topics;
    for (const zb::HelpTopicLayout& layout : zb::kHelpTopics) {
        zb::HelpTopicText topic{layout.name, {}};
        if (!ReadTopic(source + "/data/help/" + layout.name + ".txt", layout, topic.lines)) return 1;
        topics.push_back(topic);
    }
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!zb::PackHelpFile(topics, bytes, problem)) {
        Fail(problem);
        return 1;
    }
    const std::string directory = output + "/PROGRAM";
    if (zb::MakeDirectory(directory) != zb::kFileOk) {
        Fail("cannot make " + directory);
        return 1;
    }
    if (zb::ReplaceFile(directory + "/VELHELP.TXT", bytes) != zb::kFileOk) {
        Fail("cannot write " + directory + "/VELHELP.TXT");
        return 1;
    }
    return 0;
}
