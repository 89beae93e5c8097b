// Text from a budget file never reaches the terminal as commands: a budget whose
// purposes and identification hold every control byte (0-31, 127, 155) and whole escape
// sequences (OSC, DCS, CSI) is shown, and the raw bytes the program writes hold each
// of them only as its glyph.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "store/budget_file.h"
#include "store/registry.h"
#include "tmux_session.h"
#include "user/identification.h"
#include "util/text.h"

namespace zb::test {
namespace {

const std::vector<std::string> kSequences = {
    "\x1b]0;PWNED\x07",  // OSC: set the window title
    "\x1bP1$qm\x1b\\",   // DCS: request a setting back as input
    "\x1b[21t",          // CSI: report the window title as input
    "\x9b" "6n",         // the one-byte CSI asking for the cursor position
};

std::vector<char> ControlBytes() {
    std::vector<char> bytes;
    for (int b = 0; b < 32; ++b) bytes.push_back(static_cast<char>(b));
    bytes.push_back('\x7f');
    bytes.push_back('\x9b');
    return bytes;
}

// Each control byte between two '#', five to a purpose, after a letter that keeps the
// purposes' names apart.
std::vector<ItemRecord> Items() {
    std::vector<ItemRecord> items;
    const std::vector<char> controls = ControlBytes();
    for (size_t at = 0; at < controls.size(); at += 5) {
        std::string purpose = std::string(1, static_cast<char>('A' + at / 5)) + "#";
        for (size_t i = at; i < at + 5 && i < controls.size(); ++i) purpose += std::string(1, controls[i]) + "#";
        items.push_back({purpose, 12, 1, 0, 1000.0f + static_cast<float>(at), 'R'});
    }
    items.push_back({"Z#" + kSequences[2] + "#", 12, 1, 0, 5.0f, 'R'});
    return items;
}

std::vector<uint8_t> BudgetBytes() {
    Identification id;
    id.lastName = ("#" + kSequences[3] + "#").append(12, ' ').substr(0, 12);
    id.city = ("#" + kSequences[0] + "#").append(18, ' ').substr(0, 18);
    id.streetAddress = ("#" + kSequences[1] + "#").append(22, ' ').substr(0, 22);
    BudgetFileImage image;
    image.header.fileName = "CTRL.BGT";
    image.header.state = 7;
    image.header.year = 2027;
    image.identification = PackIdentification(id);
    image.items = Items();
    return BudgetFileBytes(image);
}

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

std::string Binary() {
    const char* binary = std::getenv("ZB_BINARY");
    return binary ? binary : ZB_BINARY_DIR "/zbudget";
}

// The code points of UTF-8 text; a byte that starts no valid sequence gives -1.
std::vector<long> CodePoints(const std::string& text) {
    std::vector<long> points;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            points.push_back(-1);
            ++i;
            continue;
        }
        long point = length == 1 ? lead : lead & (0x7f >> length);
        for (int k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        points.push_back(point);
        i += static_cast<size_t>(length);
    }
    return points;
}

TEST(ControlBytes, DataIsShownAsGlyphsAndNeverAsTerminalCommands) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/zbctl.XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    const std::filesystem::path data = dir / "data";
    std::vector<uint8_t> registryBytes = NewRegistryBytes({"CTRL"});
    registryBytes[kSettingsByteOffset] = 128 + 64;  // no first display
    Write(data / "REGISTRY.BGT", registryBytes);
    Write(data / "BACKUP/REGISTRY.BAK", registryBytes);
    Write(data / "BUDGETS/CTRL.BGT", BudgetBytes());
    const std::string output = (dir / "output").string();
    {
        // The program starts once the recording runs, so its first bytes are kept too.
        TmuxSession session("sh -c " + ShellQuote("sleep 0.5; exec " + ShellQuote(Binary()) + " --data " +
                                                  ShellQuote(data.string())));
        session.RecordOutput(output);
        // Keys typed while the program is busy (its chirps) are dropped: each key waits
        // well past them, and for the screen it brings before the next.
        auto step = [&](const std::string& keys, const std::string& awaited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            if (!keys.empty()) session.SendKeys(keys);
            return session.WaitFor(awaited);
        };
        ASSERT_TRUE(step("", "MAIN MENU")) << session.Screen();
        ASSERT_TRUE(step("Enter", "Select from the following file names")) << session.Screen();
        ASSERT_TRUE(step("Enter", "SEE RESULTS.")) << session.Screen();  // the budget is open
        ASSERT_TRUE(step("Up", "ENTER INFORMATION.")) << session.Screen();
        ASSERT_TRUE(step("Enter", "INPUT MENU")) << session.Screen();
        ASSERT_TRUE(step("Enter", "recurring items.")) << session.Screen();  // the purposes
        ASSERT_TRUE(step("F5", "INPUT MENU")) << session.Screen();
        ASSERT_TRUE(step("Down", "INPUT MENU")) << session.Screen();
        ASSERT_TRUE(step("Down", "INPUT MENU")) << session.Screen();
        ASSERT_TRUE(step("Enter", "IS THIS OK")) << session.Screen();  // the identification
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    std::ifstream in(output, std::ios::binary);
    std::stringstream raw;
    raw << in.rdbuf();
    const std::string written = raw.str();
    std::filesystem::remove_all(dir);
    ASSERT_FALSE(written.empty()) << "nothing was recorded";

    for (char control : ControlBytes()) {
        const std::string glyph = Utf8FromCp437(std::string(1, control));
        EXPECT_NE(written.find("#" + glyph + "#"), std::string::npos)
            << "byte " << (control & 0xff) << " was not shown as its glyph " << glyph;
        EXPECT_EQ(written.find("#" + std::string(1, control) + "#"), std::string::npos)
            << "byte " << (control & 0xff) << " reached the terminal as itself";
    }
    for (const std::string& sequence : kSequences) {
        EXPECT_EQ(written.find(sequence), std::string::npos) << "an escape sequence from the data reached the terminal";
        EXPECT_NE(written.find(Utf8FromCp437(sequence)), std::string::npos) << "a sequence was not shown as glyphs";
    }
    for (long point : CodePoints(written)) {
        ASSERT_FALSE(point >= 0x80 && point <= 0x9f) << "a C1 control (" << point << ") was written";
        ASSERT_NE(point, -1) << "a byte outside UTF-8 was written";
    }
}

}  // namespace
}  // namespace zb::test
