// Shared helpers of the help tests: fresh help state, help files made from topic
// lines, the shipped texts and the built help file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "help/help.h"
#include "support/headless.h"
#include "util/run_state.h"
#include "util/text.h"

namespace zb::test {

inline void ResetHelp() {
    help = HelpState{};
    run = RunState{};  // blank program directory: the test's current directory
}

// Lines "LINE 1" ... "LINE n", with the page-end character in front of the numbers given.
inline std::vector<std::string> NumberedLines(int count, const std::vector<int>& pageEnds = {}) {
    std::vector<std::string> lines;
    for (int k = 1; k <= count; ++k) {
        std::string line = "LINE " + std::to_string(k);
        for (int end : pageEnds) {
            if (end == k) line = std::string(1, static_cast<char>(kPageEndCharacter)) + line;
        }
        lines.push_back(line);
    }
    return lines;
}

inline std::vector<uint8_t> HelpFileOf(const std::vector<HelpTopicText>& topics) {
    std::vector<uint8_t> bytes;
    std::string problem;
    EXPECT_TRUE(PackHelpFile(topics, bytes, problem)) << problem;
    return bytes;
}

inline void WriteHelpFile(const Headless& h, const std::vector<HelpTopicText>& topics) {
    h.WriteBytes("VELHELP.TXT", HelpFileOf(topics));
}

// The help file the build made from the shipped texts.
inline std::vector<uint8_t> BuiltHelpFile() {
    std::ifstream in(std::filesystem::path(ZB_BINARY_DIR) / "templates/PROGRAM/VELHELP.TXT", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of one shipped text, as code page 437 bytes.
inline std::vector<std::string> ShippedLines(const std::string& topic) {
    std::ifstream in(std::filesystem::path(ZB_SOURCE_DIR) / "data/help" / (topic + ".txt"));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(Cp437(line));
    return lines;
}

// Row r (1-25) of a page as Headless::Page gives it.
inline std::string PageRow(const std::string& page, int row) {
    std::istringstream rows(page);
    std::string line;
    for (int r = 1; r <= row && std::getline(rows, line); ++r) {
    }
    return line;
}

}  // namespace zb::test
