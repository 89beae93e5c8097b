// Build step: the 8 x 8 glyphs that text written on the graphics screen is drawn with.
// Reads PC screen fonts (PSF1 or PSF2, 8 x 8, with a Unicode table; gzip-compressed or
// not) and writes, for every code page 437 byte, the eight rows of its glyph (most
// significant bit leftmost) as a C++ table. The first font that has a character's
// Unicode glyph gives it; a character no font has is drawn as an outlined box.
//
// Usage: font_glyphs <output file> <font>...
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

using Glyph = std::array<uint8_t, 8>;
constexpr Glyph kOutlinedBox = {0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};

bool Fail(const std::string& message) {
    std::fprintf(stderr, "font_glyphs: %s\n", message.c_str());
    return false;
}

bool ReadCompressed(const std::string& path, std::vector<uint8_t>& bytes) {
    gzFile file = gzopen(path.c_str(), "rb");  // also reads a file that is not compressed
    if (!file) return false;
    uint8_t buffer[65536];
    int got = 0;
    while ((got = gzread(file, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    gzclose(file);
    return got == 0;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Decodes one UTF-8 character of a PSF2 table; 0xFFFFFFFF on a malformed byte.
char32_t NextUtf8(const std::vector<uint8_t>& b, size_t& at) {
    const uint8_t lead = b[at++];
    int more = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (more < 0) return 0xFFFFFFFF;
    char32_t c = more == 0 ? lead : lead & (0x3F >> more);
    for (; more > 0; --more) {
        if (at >= b.size()) return 0xFFFFFFFF;
        c = c << 6 | (b[at++] & 0x3F);
    }
    return c;
}

// Adds the font's glyphs to the map of code points not taken by an earlier font.
bool ReadFont(const std::string& path, std::map<char32_t, Glyph>& glyphs) {
    std::vector<uint8_t> b;
    if (!ReadCompressed(path, b)) return Fail("cannot read " + path);
    size_t glyphStart = 0, count = 0, height = 0, width = 8, tableStart = 0, glyphBytes = 0;
    bool psf2 = false;
    if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
        if (!(b[2] & 0x02)) return Fail(path + " has no Unicode table");
        count = (b[2] & 0x01) ? 512 : 256;
        height = glyphBytes = b[3];
        glyphStart = 4;
    } else if (b.size() >= 32 && Le32(b, 0) == 0x864AB572u) {
        if (!(Le32(b, 12) & 1)) return Fail(path + " has no Unicode table");
        psf2 = true;
        glyphStart = Le32(b, 8);
        count = Le32(b, 16);
        glyphBytes = Le32(b, 20);
        height = Le32(b, 24);
        width = Le32(b, 28);
    } else {
        return Fail(path + " is not a PC screen font");
    }
    if (width != 8 || height != 8 || glyphBytes != 8) return Fail(path + " is not an 8 x 8 font");
    tableStart = glyphStart + count * glyphBytes;
    if (tableStart > b.size()) return Fail(path + " is cut short");
    size_t at = tableStart;
    for (size_t g = 0; g < count && at < b.size(); ++g) {
        Glyph glyph;
        for (size_t r = 0; r < 8; ++r) glyph[r] = b[glyphStart + g * 8 + r];
        bool inSequence = false;  // combining sequences name no single character
        for (;;) {
            char32_t c = 0;
            if (psf2) {
                if (at >= b.size()) break;
                if (b[at] == 0xFF) { ++at; break; }
                if (b[at] == 0xFE) { ++at; inSequence = true; continue; }
                c = NextUtf8(b, at);
            } else {
                if (at + 1 >= b.size()) { at = b.size(); break; }
                c = b[at] | b[at + 1] << 8;
                at += 2;
                if (c == 0xFFFF) break;
                if (c == 0xFFFE) { inSequence = true; continue; }
            }
            if (!inSequence && c != 0xFFFFFFFF) glyphs.emplace(c, glyph);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        Fail("usage: font_glyphs <output file> <font>...");
        return 2;
    }
    std::map<char32_t, Glyph> glyphs;
    for (int i = 2; i < argc; ++i) {
        if (!ReadFont(argv[i], glyphs)) return 1;
    }
    std::string out =
        "// Written by tools/font_glyphs.cpp from the console fonts; do not edit.\n"
        "// The 8 x 8 glyph of every code page 437 byte, rows from the top, most significant bit leftmost.\n"
        "constexpr unsigned char kGlyphRows[256][8] = {\n";
    int missing = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = zb::Cp437ToUnicode(static_cast<uint8_t>(byte));
        Glyph glyph{};
        if (c == U' ' || c == U'\u00A0') {
            glyph = Glyph{};
        } else if (auto it = glyphs.find(c); it != glyphs.end()) {
            glyph = it->second;
        } else {
            glyph = kOutlinedBox;
            ++missing;
        }
        char line[96];
        std::snprintf(line, sizeof line, "    {%u, %u, %u, %u, %u, %u, %u, %u},  // %d\n", glyph[0], glyph[1],
                      glyph[2], glyph[3], glyph[4], glyph[5], glyph[6], glyph[7], byte);
        out += line;
    }
    out += "};\n";
    FILE* file = std::fopen(argv[1], "wb");
    if (!file || std::fwrite(out.data(), 1, out.size(), file) != out.size() || std::fclose(file) != 0) {
        Fail(std::string("cannot write ") + argv[1]);
        return 1;
    }
    std::printf("font_glyphs: %d characters drawn as outlined boxes\n", missing);
    return 0;
}
