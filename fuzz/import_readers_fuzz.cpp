// The readers the import stands on, on any bytes: as CSV, either refused at a line of
// the text or records that, written out again, read back the same (and separated by
// semicolons, refused at a line or read); as JSON, either
// refused at a line of the text or read; and the bytes quoted as a JSON string read back
// as themselves.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/csv.h"
#include "cli/json.h"
#include "fuzz_support.h"

using namespace zb;
using zb::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return -1;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n') +
                                           std::count(text.begin(), text.end(), '\r'));

    std::vector<CsvRow> rows;
    int badLine = 0;
    std::string problem;
    if (ParseCsv(text, rows, badLine, problem)) {
        std::string again;
        for (const CsvRow& row : rows) {
            Require(row.line >= 1 && row.line <= lines, "a record starts on a line the text does not have");
            again += CsvRecord(row.fields);
        }
        std::vector<CsvRow> back;
        Require(ParseCsv(again, back, badLine, problem), "records written out do not read back");
        Require(back.size() == rows.size(), "records written out read back as another number of records");
        for (size_t i = 0; i < rows.size(); ++i) {
            Require(back[i].fields == rows[i].fields, "a record written out reads back changed");
        }
    } else {
        Require(badLine >= 1 && badLine <= lines && !problem.empty(), "a refused CSV names no line of it");
    }

    if (!ParseCsv(text, rows, badLine, problem, ';')) {
        Require(badLine >= 1 && badLine <= lines && !problem.empty(), "a refused CSV of semicolons names no line");
    }

    JsonValue document;
    if (!ParseJson(text, document, badLine, problem)) {
        Require(badLine >= 1 && badLine <= lines && !problem.empty(), "refused JSON names no line of it");
    }
    JsonValue quoted;
    Require(ParseJson(JsonString(text), quoted, badLine, problem), "a quoted text is not JSON");
    Require(quoted.type == JsonValue::Type::String && quoted.text == text, "a quoted text reads back changed");
    return 0;
}
