/*
 * Converts between UTF-8 and code page 437, changes letter case, trims blanks and validates UTF-8.
 * The functions share no state and leave their input unchanged. Cp437 decodes through
 * NextCodePoint, which does not reject malformed sequences; only FirstNonUtf8Byte detects those.
 */
#include "util/text.h"

#include <stdexcept>

#include "platform/cp437.h"

namespace zb {

namespace {

// Decodes one UTF-8 sequence starting at text[i]; advances i.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    auto byte = static_cast<unsigned char>(text[i++]);
    if (byte < 0x80) return byte;
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    // The mask keeps the lead byte's payload bits, and each following byte adds six. For E2 95 90
    // the code goes 2, 0x95, 0x2550. A sequence cut off by the end of the text yields the bits
    // read so far.
    char32_t code = byte & (0x3F >> extra);
    for (int k = 0; k < extra && i < text.size(); ++k) {
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return code;
}

}  // namespace

std::string Cp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t code = NextCodePoint(utf8, i);
        // Zero maps to itself without the lookup, where a negative result means that no such
        // character exists.
        int byte = code == 0 ? 0 : UnicodeToCp437(code);
        if (byte < 0) throw std::invalid_argument("text has no code page 437 form");
        out += static_cast<char>(byte);
    }
    return out;
}

std::string Utf8FromCp437(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        auto byte = static_cast<uint8_t>(c);
        AppendUtf8(out, Cp437ToUnicode(byte));
    }
    return out;
}

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Only a to z change, so accented letters and multi-byte sequences keep their bytes.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string LowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string TrimRight(std::string_view text) {
    // Only blanks are removed, not tabs; a text of blanks becomes empty.
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return std::string(text.substr(0, end));
}

std::string TrimLeft(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    return std::string(text.substr(start));
}

size_t FirstNonUtf8Byte(std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        size_t length = 0;
        unsigned low = 0x80, high = 0xBF;  // the range of the byte after the lead
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // C0 and C1 could only start overlong forms, so they fall through to the failure return,
        // as do stray continuation bytes and leads above F4.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // After E0, a lower second byte would be an overlong form; after ED, a higher one
            // would encode a surrogate.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // F0 likewise excludes overlong forms, and F4 stops at U+10FFFF.
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return at;
        }
        if (at + length > text.size()) return at;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[at + k]);
            // The result is the lead's position, not the bad byte's: 61 E2 28 gives 1.
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return at;
        }
        at += length;
    }
    return std::string_view::npos;
}

}  // namespace zb
