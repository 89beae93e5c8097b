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

// Splits a whole file into records; blank lines are skipped. False with the line and a
// message when a quoted field is never closed or a quote stands inside a bare field.
bool ParseCsv(std::string_view text, std::vector<CsvRow>& rows, int& badLine, std::string& problem);

}  // namespace zb
