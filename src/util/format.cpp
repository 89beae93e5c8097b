#include "util/format.h"

#include <bit>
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

// Appends the digits of a whole number, with a comma between groups of three when asked.
void AppendWhole(std::string& out, uint64_t whole, bool commas) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    for (int i = count - 1; i >= 0; --i) {
        out += digits[i];
        if (commas && i > 0 && i % 3 == 0) out += ',';
    }
}

std::string GroupThousands(std::string_view digits) {
    std::string out;
    size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

constexpr uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000};
constexpr uint64_t kPowersOfFive[] = {1, 5, 25, 125, 625};
constexpr uint64_t kLargestScaled = 1000000000000000000ULL;  // 10^18

// |value| x 10^decimals rounded to a whole number, to nearest with exact halves to the even
// neighbour, worked out exactly from the binary value (so it agrees with printf's "%.*f").
// False when the decimals or the size are beyond what 64 bits hold exactly.
bool ScaledMagnitude(double value, int decimals, uint64_t& scaled) {
    if (decimals < 0 || decimals > 4) return false;
    const auto bits = std::bit_cast<uint64_t>(value);
    const auto exponentField = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (exponentField != 0) {
        mantissa |= uint64_t{1} << 52;
        exponent = exponentField - 1075;
    }
    // value = mantissa x 2^exponent, and 10^d = 5^d x 2^d; 2^53 x 5^4 stays below 2^63.
    const uint64_t product = mantissa * kPowersOfFive[decimals];
    const int shift = exponent + decimals;
    if (shift >= 0) {
        if (shift >= 63 || (product >> (63 - shift)) != 0) return false;
        scaled = product << shift;
    } else if (shift <= -64) {
        scaled = 0;  // below 2^63 / 2^64: less than a half
    } else {
        const int drop = -shift;
        const uint64_t quotient = product >> drop;
        const uint64_t remainder = product & ((uint64_t{1} << drop) - 1);
        const uint64_t half = uint64_t{1} << (drop - 1);
        scaled = quotient + ((remainder > half || (remainder == half && (quotient & 1) != 0)) ? 1 : 0);
    }
    return scaled < kLargestScaled;
}

// Appends the field's text: right-justified in its width, or "%" and the whole text.
void AppendField(std::string& out, const NumberField& field, bool negative, std::string_view body) {
    const size_t length = (negative ? 1 : 0) + (field.dollar ? 1 : 0) + body.size();
    const auto width = static_cast<size_t>(field.width);
    if (length > width) out += '%';
    else out.append(width - length, ' ');
    if (negative) out += '-';
    if (field.dollar) out += '$';
    out += body;
}

// Digits of a value too large or too finely divided for the whole-number path.
void AppendNumberByPrintf(std::string& out, const NumberField& field, double value) {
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
    AppendField(out, field, negative, body);
}

void AppendNumber(std::string& out, const NumberField& field, double value) {
    uint64_t scaled = 0;
    if (!std::isfinite(value) || !ScaledMagnitude(value, field.decimals, scaled)) {
        AppendNumberByPrintf(out, field, value);
        return;
    }
    const uint64_t unit = kPowersOfTen[field.decimals];
    const uint64_t whole = scaled / unit;
    uint64_t fraction = scaled % unit;
    char text[4];      // the decimals, at most 4
    std::string body;  // stays within the short-text buffer for the program's fields
    if (whole != 0 || field.hasLeft) AppendWhole(body, whole, field.commas);
    if (field.hasPoint) {
        body += '.';
        char* end = text + field.decimals;
        for (char* at = end; at != text;) {
            *--at = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        body.append(text, end);
    }
    AppendField(out, field, value < 0 && scaled != 0, body);
}

// A number given to a text field is written in its shortest form.
void AppendText(std::string& out, const FormatValue* value) {
    if (!value) return;
    if (const auto* text = std::get_if<std::string>(value)) {
        out += *text;
        return;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", std::get<double>(*value));
    out += buffer;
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
            AppendText(out, take());
            ++at;
        } else if (c == '\\') {
            size_t close = pattern.find_first_not_of(' ', at + 1);
            if (close != std::string_view::npos && pattern[close] == '\\') {
                const size_t width = close - at + 1;
                const size_t before = out.size();
                AppendText(out, take());
                out.resize(before + width, ' ');
                at = close + 1;
            } else {
                out += c;
                ++at;
            }
        } else if (RunStartsAt(pattern, at)) {
            NumberField field = ParseRun(pattern, at);
            AppendNumber(out, field, NumberOf(take()));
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

void WriteFormattedAt(int row, int column, std::string_view pattern, const std::vector<FormatValue>& values) {
    SetCursor(row, column);
    WriteFormatted(pattern, values, true);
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
    std::string_view all = digits;
    return sign + GroupThousands(all.substr(0, all.size() - 2)) + "." + std::string(all.substr(all.size() - 2));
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

std::string WideMoneyText(int64_t cents) {
    if (cents < 0) return "-" + WideMoneyText(-cents);
    if (cents <= INT32_MAX) return MoneyText(static_cast<int32_t>(cents));
    std::string digits = std::to_string(cents);
    std::string text = "." + digits.substr(digits.size() - 2);
    digits.erase(digits.size() - 2);
    while (digits.size() > 3) {
        text = "," + digits.substr(digits.size() - 3) + text;
        digits.erase(digits.size() - 3);
    }
    return digits + text;
}

}  // namespace zb
