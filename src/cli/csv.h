// Comma-separated values as spreadsheets read and write them (RFC 4180): records end
// with CR LF; a field holding a comma, a double quote, CR or LF is enclosed in double
// quotes, with its double quotes doubled. The reader also takes LF line ends and a
// leading UTF-8 byte order mark, and remembers the line each record starts on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zb {

// One record, ended by CR LF.
std::string CsvRecord(const std::vector<std::string>& fields);

struct CsvRow {
    int line = 0;  // the line of the file the record starts on, from 1
    std::vector<std::string> fields;
};

// A text a spreadsheet would take for a formula (it begins with "=", "+", "-", "@", a tab
// or a carriage return) is written with a leading apostrophe, the mark spreadsheets use
// for text; so is one that begins with an apostrophe, so that reading removes exactly
// one and every text comes back as it was.
std::string SpreadsheetText(std::string_view text);
std::string FromSpreadsheetText(std::string_view field);

// Splits a whole file into records; blank lines are skipped. False with the line and a
// message when a quoted field is never closed or a quote stands inside a bare field.
// The separator is a comma, or the semicolon of the spreadsheets of many locales.
bool ParseCsv(std::string_view text, std::vector<CsvRow>& rows, int& badLine, std::string& problem,
              char separator = ',');

}  // namespace zb
