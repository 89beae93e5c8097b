// Format templates: texts in which "&", backslash fields and runs of "#" take the next
// value and every other character is copied as it stands. Every view, message, list
// and printout lays out its numbers and names this way. Also the money text with
// thousands separators, zero-padded numbers and the printable-text filter.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zb {

// A value for a template field: a text for "&" and backslash fields, a number for
// "#" runs. Money held as float is passed as float, so that the rounding sees the
// single-precision value (12.345f shows as 12.35).
using FormatValue = std::variant<std::string, double>;

// The text a template gives with its values (no screen involved; printouts use it).
std::string FormatText(std::string_view pattern, const std::vector<FormatValue>& values);

// Writes FormatText at the cursor in the current colours; ends the line unless stayOnLine.
void WriteFormatted(std::string_view pattern, const std::vector<FormatValue>& values,
                    bool stayOnLine = false);
// Writes FormatText at row and column, leaving the cursor on the line.
void WriteFormattedAt(int row, int column, std::string_view pattern, const std::vector<FormatValue>& values);

// A number for a "#" field: whole numbers and floats become the variant's double.
inline double Num(double value) { return value; }

std::string MoneyText(int32_t cents);
// The same for whole cents of any size: a negative value gets a leading "-", and values
// beyond 32 bits keep the same grouping.
std::string WideMoneyText(int64_t cents);
std::string ZeroPaddedText(int width, int32_t number);
std::string PrintableText(std::string& text);  // trims the caller's text in place

}  // namespace zb
