#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "util/text.h"

namespace zb {
namespace {

// Bytes 128 to 255 as Python's cp437 codec decodes them (bytes(range(128, 256))).
const char* const kHighHalf =
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    "áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

// Bytes 1 to 31 and 127: the glyphs the PC text adapter shows for control codes.
const char* const kControlGlyphs = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
const char* const kDeleteGlyph = "⌂";

// A plain UTF-8 decoder, written apart from the program's, for reading the references.
std::vector<char32_t> CodePoints(std::string_view utf8) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k) code = code << 6 | (utf8[i + k] & 0x3F);
        out.push_back(code);
        i += length;
    }
    return out;
}

// Without UTF-8 each glyph is shown as the ASCII character that reads like it: the
// frames as lines and corners, the arrows as arrows, the waiting mark as a cursor.
TEST(Cp437Table, AsciiStandInsReadLikeTheGlyphs) {
    const std::pair<uint8_t, char> cases[] = {{0xC9, '+'}, {0xCD, '='}, {0xBA, '|'}, {0xC4, '-'},
                                              {0x18, '^'}, {0x1A, '>'}, {0x16, '_'}, {0xDB, '#'},
                                              {0xFF, ' '}, {'A', 'A'}};
    for (const auto& [byte, ascii] : cases) EXPECT_EQ(AsciiFallback(byte), ascii) << static_cast<int>(byte);
}

TEST(Cp437Table, MatchesReferenceForEveryByte) {
    std::vector<char32_t> high = CodePoints(kHighHalf);
    ASSERT_EQ(high.size(), 128u);
    for (int b = 128; b < 256; ++b) {
        EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(b)), high[b - 128]) << "byte " << b;
    }
    for (int b = 32; b < 127; ++b) EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(b)), char32_t(b));
    std::vector<char32_t> controls = CodePoints(kControlGlyphs);
    ASSERT_EQ(controls.size(), 31u);
    for (int b = 1; b < 32; ++b) {
        EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(b)), controls[b - 1]) << "byte " << b;
    }
    EXPECT_EQ(Cp437ToUnicode(127), CodePoints(kDeleteGlyph)[0]);
    EXPECT_EQ(Cp437ToUnicode(0), U' ');
}

TEST(Cp437Text, RoundTripsEveryByteButZero) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Cp437(Utf8FromCp437(all)), all);
    EXPECT_EQ(Utf8FromCp437(std::string(1, '\0')), " ");  // byte 0 shows as a blank
}

TEST(Cp437Text, SourceTextsBecomeBytes) {
    EXPECT_EQ(Cp437("╔═╗║╚╝"), "\xC9\xCD\xBB\xBA\xC8\xBC");
    EXPECT_EQ(Cp437("A\u00A0B∙"), "A\xFF" "B\xF9");
    EXPECT_EQ(Cp437("\x07•"), "\x07\x07");  // a control byte and its glyph are the same byte
    EXPECT_EQ(Cp437("plain ASCII ~"), "plain ASCII ~");
    EXPECT_THROW(Cp437("€"), std::invalid_argument);
}

}  // namespace
}  // namespace zb
