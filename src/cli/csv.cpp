/*
 * Turns lists of fields into CSV text and splits such text back into rows, with two helpers that
 * guard cells a spreadsheet might calculate. The reader undoes the writer's quoting but leaves a
 * leading apostrophe in place, so a caller passes the columns written through SpreadsheetText to
 * FromSpreadsheetText itself. No state is kept between calls.
 */
#include "cli/csv.h"

namespace zb {

std::string CsvRecord(const std::vector<std::string>& fields) {
    std::string record;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) record += ',';
        const std::string& field = fields[i];
        // A byte order mark at the start of a file is passed over when it is read: a
        // field that begins with one is quoted, so that it reads back whole.
        const bool startsWithMark = field.starts_with("\xEF\xBB\xBF");
        if (field.find_first_of(",\"\r\n") == std::string::npos && !startsWithMark) {
            record += field;
            continue;
        }
        record += '"';
        for (char c : field) {
            if (c == '"') record += '"';
            record += c;
        }
        record += '"';
    }
    return record + "\r\n";
}

// On failure, rows keeps the records completed before the bad one; badLine and problem are set
// only then.
bool ParseCsv(std::string_view text, std::vector<CsvRow>& rows, int& badLine, std::string& problem,
              char separator) {
    rows.clear();
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int line = 1;
    size_t i = 0;
    while (i < text.size()) {
        CsvRow row;
        row.line = line;
        std::string field;
        bool recordEnded = false;
        while (!recordEnded) {
            field.clear();
            if (i < text.size() && text[i] == '"') {
                // An unclosed quote swallows the rest of the text, so the error names the line
                // where it opened, not the last one.
                const int opened = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        badLine = opened;
                        problem = "a quoted field is never closed";
                        return false;
                    }
                    const char c = text[i++];
                    if (c == '"') {
                        // The index is already past the first quote, so this looks at the next
                        // character: "a""b" yields a"b, and a quote followed by anything else
                        // closes the field.
                        if (i < text.size() && text[i] == '"') {
                            field += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    // A CR LF inside quotes counts once, by its LF.
                    if (c == '\n') ++line;
                    field += c;
                }
                if (i < text.size() && text[i] != separator && text[i] != '\r' && text[i] != '\n') {
                    badLine = line;
                    problem = "text after a closing quote";
                    return false;
                }
            } else {
                while (i < text.size() && text[i] != separator && text[i] != '\r' && text[i] != '\n') {
                    if (text[i] == '"') {
                        badLine = line;
                        problem = "a double quote inside a field that does not begin with one";
                        return false;
                    }
                    field += text[i++];
                }
            }
            row.fields.push_back(field);
            if (i >= text.size()) {
                recordEnded = true;
            } else if (text[i] == separator) {
                // The record stays open, so a text ending in a separator still gets its last,
                // empty field: "a," gives two.
                ++i;
            } else {
                // CR LF, a lone LF and a lone CR each end one record.
                if (text[i] == '\r') ++i;
                if (i < text.size() && text[i] == '\n') ++i;
                ++line;
                recordEnded = true;
            }
        }
        // A line holding only "" is dropped too, while a lone separator gives two empty fields and
        // is kept.
        const bool blank = row.fields.size() == 1 && row.fields[0].empty();
        if (!blank) rows.push_back(std::move(row));
    }
    return true;
}

std::string SpreadsheetText(std::string_view text) {
    const bool marked = !text.empty() && std::string_view("=+-@\t\r'").find(text[0]) != std::string_view::npos;
    return marked ? "'" + std::string(text) : std::string(text);
}

std::string FromSpreadsheetText(std::string_view field) {
    // A field without the apostrophe passes unchanged.
    if (!field.empty() && field[0] == '\'') field.remove_prefix(1);
    return std::string(field);
}

}  // namespace zb
