/*
 * Turns JSON text into a tree of JsonValue nodes by recursive descent, and turns UTF-8 text into a
 * quoted literal. ParseJson sets up one Reader and calls Value for the root; Value looks at the
 * first character and hands over to String, Number or Literal, or calls itself for members and
 * elements. These steps share one cursor, `at`, which only moves forward, and a line count. A
 * failure returns false up through the callers, and the first message recorded is the one
 * reported.
 */
#include "cli/json.h"

#include <cstdio>

namespace zb {

namespace {

// The root is depth 0 and a value at depth 65 is refused, so the recursion in Value has a bound
// whatever the input holds.
constexpr int kDeepestNesting = 64;

struct Reader {
    std::string_view text;
    size_t at = 0;
    int line = 1;
    std::string problem;

    // Returns false so that callers can record and fail in one statement. The first message stays:
    // a bad digit in the second half of a surrogate pair is reported as such, though String then
    // fails with a message of its own.
    bool Fail(const std::string& message) {
        if (problem.empty()) problem = message;
        return false;
    }
    // Newlines are counted only here. That is enough, as String refuses a raw newline and no other
    // token may hold one.
    void SkipSpace() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) {
            if (text[at] == '\n') ++line;
            ++at;
        }
    }
    bool Take(char wanted) {
        if (at >= text.size() || text[at] != wanted) return false;
        ++at;
        return true;
    }
    // After a member or element: `more` when a comma follows, not when the list closes.
    bool Separator(char close, bool& more) {
        SkipSpace();
        // A comma obliges the caller to read another item, so a trailing one fails there: in
        // `[1,]` Value meets `]` and reports a malformed number.
        if (Take(',')) {
            more = true;
            return true;
        }
        if (Take(close)) {
            more = false;
            return true;
        }
        return Fail(std::string("a \",\" or \"") + close + "\" is expected");
    }
    // At the end of the text substr comes out shorter, so a cut-off word mismatches and nothing is
    // read past the end. Letters that follow, as in `nullx`, are left for Separator or ParseJson
    // to refuse.
    bool Literal(std::string_view word) {
        if (text.substr(at, word.size()) != word) return Fail("unexpected text");
        at += word.size();
        return true;
    }
    // Each trailing byte carries six bits and the lead byte the rest: 0xE9 becomes C3 A9.
    // Surrogates must be joined or refused before the call, as nothing here checks for them.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    bool Hex4(unsigned& code) {
        if (at + 4 > text.size()) return Fail("a \\u escape needs four hex digits");
        code = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[at++];
            code <<= 4;
            if (c >= '0' && c <= '9') code |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') code |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') code |= static_cast<unsigned>(c - 'A' + 10);
            else return Fail("a \\u escape needs four hex digits");
        }
        return true;
    }
    // Appends the decoded text to `out`, which callers pass in empty. They have already seen the
    // opening quote, so it is skipped unchecked.
    bool String(std::string& out) {
        ++at;  // the opening quote
        for (;;) {
            if (at >= text.size()) return Fail("a string is never closed");
            const char c = text[at++];
            if (c == '"') return true;
            // Without the cast, bytes from 0x80 up would be negative where char is signed and be
            // refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character inside a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at >= text.size()) return Fail("a string is never closed");
            const char e = text[at++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned code = 0;
                    if (!Hex4(code)) return false;
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        unsigned low = 0;
                        if (text.substr(at, 2) != "\\u") return Fail("a lone surrogate in a \\u escape");
                        at += 2;
                        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return Fail("a lone surrogate in a \\u escape");
                        // Each half brings ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600.
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        return Fail("a lone surrogate in a \\u escape");
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default: return Fail("an unknown escape in a string");
            }
        }
    }
    // Keeps the number as it is spelled and converts nothing, so no digit is lost to rounding
    // here. `digits` wants at least one digit, so `-`, `1.` and `1e` fail.
    bool Number(std::string& out) {
        const size_t start = at;
        if (at < text.size() && text[at] == '-') ++at;
        auto digits = [&] {
            const size_t from = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
            return at > from;
        };
        if (!digits()) return Fail("a malformed number");
        if (at < text.size() && text[at] == '.') {
            ++at;
            if (!digits()) return Fail("a malformed number");
        }
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            ++at;
            if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
            if (!digits()) return Fail("a malformed number");
        }
        out = std::string(text.substr(start, at - start));
        return true;
    }
    // Expects a fresh `value`: `null` sets no type and relies on the default, and the lists are
    // only appended to.
    bool Value(JsonValue& value, int depth) {
        if (depth > kDeepestNesting) return Fail("nested too deeply");
        SkipSpace();
        value.line = line;
        if (at >= text.size()) return Fail("the document ends too early");
        const char c = text[at];
        if (c == '{') {
            value.type = JsonValue::Type::Object;
            ++at;
            SkipSpace();
            if (Take('}')) return true;
            for (bool more = true; more;) {
                SkipSpace();
                if (at >= text.size() || text[at] != '"') return Fail("a member name is expected");
                std::string name;
                if (!String(name)) return false;
                // Readers differ on which of two members of one name counts: refused.
                if (value.Member(name)) return Fail("the member \"" + name + "\" is given twice");
                SkipSpace();
                if (!Take(':')) return Fail("a \":\" is expected");
                JsonValue member;
                if (!Value(member, depth + 1)) return false;
                // Both lists grow together, and only once the member is read whole, so index i
                // means the same member in each.
                value.memberNames.push_back(std::move(name));
                value.memberValues.push_back(std::move(member));
                if (!Separator('}', more)) return false;
            }
            return true;
        }
        if (c == '[') {
            value.type = JsonValue::Type::Array;
            ++at;
            SkipSpace();
            if (Take(']')) return true;
            for (bool more = true; more;) {
                JsonValue element;
                if (!Value(element, depth + 1)) return false;
                value.elements.push_back(std::move(element));
                if (!Separator(']', more)) return false;
            }
            return true;
        }
        if (c == '"') {
            value.type = JsonValue::Type::String;
            return String(value.text);
        }
        if (c == 't' || c == 'f') {
            value.type = JsonValue::Type::Boolean;
            value.boolean = c == 't';
            return Literal(c == 't' ? "true" : "false");
        }
        if (c == 'n') return Literal("null");
        // Any other first character ends up here too, so a stray letter is reported as a malformed
        // number.
        value.type = JsonValue::Type::Number;
        return Number(value.text);
    }
};

}  // namespace

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The pointer leads into memberValues, so it holds only until that list changes.
const JsonValue* JsonValue::Member(std::string_view name) const {
    for (size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == name) return &memberValues[i];
    }
    return nullptr;
}

bool ParseJson(std::string_view text, JsonValue& value, int& badLine, std::string& problem) {
    value = JsonValue{};
    Reader reader;
    reader.text = text;
    if (text.starts_with("\xEF\xBB\xBF")) reader.at = 3;
    bool good = reader.Value(value, 0);
    // Value stops behind the root, so `{} x` is still good at this point; only blanks may follow.
    if (good) {
        reader.SkipSpace();
        if (reader.at != text.size()) good = reader.Fail("text after the document");
    }
    if (!good) {
        badLine = reader.line;
        problem = reader.problem;
    }
    return good;
}

}  // namespace zb
