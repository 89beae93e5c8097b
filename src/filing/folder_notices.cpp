#include "filing/folder_notices.h"

#include <algorithm>

#include "util/colours.h"
#include "util/screen.h"
#include "util/text.h"

namespace zb {

namespace {

constexpr size_t kNoticeWidth = 78;

// Splits a notice into lines of at most kNoticeWidth characters at blanks.
std::vector<std::string> NoticeLines(const std::string& notice) {
    std::vector<std::string> lines;
    std::string rest = notice;
    while (rest.size() > kNoticeWidth) {
        size_t cut = rest.rfind(' ', kNoticeWidth);
        if (cut == std::string::npos || cut == 0) cut = kNoticeWidth;
        lines.push_back(rest.substr(0, cut));
        rest = TrimLeft(rest.substr(cut));
    }
    lines.push_back(rest);
    return lines;
}

}  // namespace

void ShowFolderNotices(const std::vector<std::string>& notices) {
    constexpr int kFirstRow = 11;
    for (const std::string& notice : notices) {
        std::vector<std::string> lines = NoticeLines(notice);
        lines.push_back("Press any key.");
        for (int row = kFirstRow; row < kFirstRow + 4; ++row) WriteAt(row, 1, std::string(kScreenColumns, ' '));
        UseColours(Role::Prompt);
        Beep();
        int row = kFirstRow;
        for (const std::string& line : lines) {
            WriteAt(row++, std::max(1, static_cast<int>(kScreenColumns - line.size()) / 2 + 1), line);
        }
        WaitKey();
        UseColours(Role::Text);
        for (row = kFirstRow; row < kFirstRow + static_cast<int>(lines.size()); ++row) {
            WriteAt(row, 1, std::string(kScreenColumns, ' '));
        }
    }
}

}  // namespace zb
