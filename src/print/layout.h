// The small texts every printout is laid out from: runs of blanks, right- and
// left-aligned fields, amounts in whole cents, the budget's year and week labels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zb {

std::string Blanks(int count);  // none for a count below 1
std::string RightAligned(std::string_view text, int width);
std::string LeftAligned(std::string_view text, int width);
std::string Digits(int64_t number);

// An amount in cents rounded to whole cents (halves to even) as a money text; a
// negative amount carries a leading minus sign.
std::string AmountText(double cents);
std::string Amount(double cents, int width);  // right-aligned in width

std::string YearDigits();  // yearText without leading blanks
std::string WeekLabel(int week);  // the begin-date label of week 1 to 53

// A text field cleaned for printing (outer blanks removed, only characters 32 to 126
// kept); the field itself keeps its text without outer blanks, blank-padded to its width.
std::string PrintableField(std::string& field);

// Ends a printed line.
std::string LineEnd();

}  // namespace zb
