#include "util/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace zb {

namespace {

// One number field of a template, as parsed from its run of characters.
struct NumberField {
    int width = 0;          // characters the run occupies
    int decimals = 0;       // "#" after the point
    bool hasPoint = false;  // the run holds a "."
    bool hasLeft = false;   // the run has positions left of the point
    bool commas = false;    // thousands separators asked for
    bool dollar = false;    // the run starts with "$$"
};

bool IsHash(std::string_view pattern, size_t at) { return at < pattern.size() && pattern[at] == '#'; }

// Does a number run start at `at`? "#", "$$" before a digit position, or "." before one.
bool RunStartsAt(std::string_view pattern, size_t at) {
    if (IsHash(pattern, at)) return true;
    if (pattern.compare(at, 2, "$$") == 0) return IsHash(pattern, at + 2);
    return pattern[at] == '.' && IsHash(pattern, at + 1);
}

// Reads the run at `at` and advances past it.
NumberField ParseRun(std::string_view pattern, size_t& at) {
    NumberField field;
    size_t start = at;
    if (pattern[at] == '$') {
        field.dollar = true;
        field.hasLeft = true;
        at += 2;
    }
    while (at < pattern.size()) {
        char c = pattern[at];
        if (c == '#') {
            if (!field.hasPoint) field.hasLeft = true;
            else ++field.decimals;
        } else if (c == ',' && !field.hasPoint && at > start) {
            // A comma that closes the whole template is a literal after the number.
            if (at + 1 == pattern.size()) break;
            field.commas = true;
        } else if (c == '.' && !field.hasPoint && IsHash(pattern, at + 1)) {
            // A point joins the run only when a digit position follows it, so a full stop
            // after a number in a message stays a full stop.
            field.hasPoint = true;
        } else {
            break;
        }
        ++at;
    }
    field.width = static_cast<int>(at - start);
    return field;
}

std::string GroupThousands(const std::string& digits) {
    std::string out;
    size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string FormatNumber(const NumberField& field, double value) {
    std::string body;
    bool negative = false;
    if (!std::isfinite(value)) {
        body = std::isnan(value) ? "nan" : "inf";
        negative = value < 0;
    } else {
        // printf rounds the exact binary value to the shown decimals (exact halves to even).
        double magnitude = std::fabs(value);
        std::string shown(64, '\0');
        auto length = static_cast<size_t>(
            std::snprintf(shown.data(), shown.size(), "%.*f", field.decimals, magnitude));
        if (length >= shown.size()) {
            shown.assign(length + 1, '\0');
            std::snprintf(shown.data(), shown.size(), "%.*f", field.decimals, magnitude);
        }
        shown.resize(length);
        negative = value < 0 && shown.find_first_not_of("0.") != std::string::npos;
        size_t point = shown.find('.');
        std::string whole = shown.substr(0, point);
        std::string fraction = point == std::string::npos ? "" : shown.substr(point + 1);
        if (!field.hasLeft && whole == "0") whole.clear();
        if (field.commas) whole = GroupThousands(whole);
        body = whole;
        if (field.hasPoint) body += "." + fraction;
    }
    std::string text = std::string(negative ? "-" : "") + (field.dollar ? "$" : "") + body;
    if (static_cast<int>(text.size()) > field.width) return "%" + text;
    return std::string(static_cast<size_t>(field.width) - text.size(), ' ') + text;
}

std::string TextOf(const FormatValue* value) {
    if (!value) return {};
    if (const auto* text = std::get_if<std::string>(value)) return *text;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", std::get<double>(*value));
    return buffer;
}

double NumberOf(const FormatValue* value) {
    if (!value) return 0;
    if (const auto* number = std::get_if<double>(value)) return *number;
    const std::string& text = std::get<std::string>(*value);
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace

// Every field takes the next value; a missing value counts as an empty text or zero, a
// text given to a number field is read as a number and a number given to a text field
// is written in its shortest form.
std::string FormatText(std::string_view pattern, const std::vector<FormatValue>& values) {
    std::string out;
    size_t next = 0;
    auto take = [&]() -> const FormatValue* { return next < values.size() ? &values[next++] : nullptr; };
    size_t at = 0;
    while (at < pattern.size()) {
        char c = pattern[at];
        if (c == '&') {
            out += TextOf(take());
            ++at;
        } else if (c == '\\') {
            size_t close = pattern.find_first_not_of(' ', at + 1);
            if (close != std::string_view::npos && pattern[close] == '\\') {
                size_t width = close - at + 1;
                std::string text = TextOf(take());
                text.resize(width, ' ');
                out += text;
                at = close + 1;
            } else {
                out += c;
                ++at;
            }
        } else if (RunStartsAt(pattern, at)) {
            NumberField field = ParseRun(pattern, at);
            out += FormatNumber(field, NumberOf(take()));
        } else {
            out += c;
            ++at;
        }
    }
    return out;
}

void WriteFormatted(std::string_view pattern, const std::vector<FormatValue>& values, bool stayOnLine) {
    WriteText(FormatText(pattern, values), !stayOnLine);
}

// Negative amounts get a leading "-" before the text of their magnitude.
std::string MoneyText(int32_t cents) {
    int64_t magnitude = cents;
    std::string sign;
    if (magnitude < 0) {
        sign = "-";
        magnitude = -magnitude;
    }
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - 2);
    return sign + GroupThousands(whole) + "." + digits.substr(digits.size() - 2);
}

std::string ZeroPaddedText(int width, int32_t number) {
    size_t size = width > 0 ? static_cast<size_t>(width) : 0;
    if (number <= 0) return std::string(size, ' ');
    std::string digits = std::to_string(number);
    if (digits.size() < size) digits.insert(0, size - digits.size(), '0');
    return digits;
}

std::string PrintableText(std::string& text) {
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) {
        text.clear();
    } else {
        size_t end = text.find_last_not_of(' ');
        text = text.substr(start, end - start + 1);
    }
    std::string out;
    for (char c : text) {
        auto code = static_cast<unsigned char>(c);
        if (code >= 32 && code <= 126) out += c;
    }
    return out;
}

}  // namespace zb
