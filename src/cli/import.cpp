// zbudget import: expense items from a CSV or JSON file into a new budget, or in place
// of the items of an existing one. Every item is checked by the entry form's rules and
// nothing is written unless every one is good; the budget file, its backup and the
// registry entry are then filed as the program files them, under the data directory's
// lock.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/budget_access.h"
#include "cli/csv.h"
#include "cli/json.h"
#include "cli/subcommands.h"
#include "dates/calendar.h"
#include "items/item_rules.h"
#include "items/sort.h"
#include "model/model.h"
#include "platform/system/files.h"
#include "platform/platform.h"
#include "store/registry.h"
#include "user/identification_form.h"
#include "util/fileutil.h"
#include "util/run_state.h"
#include "util/text.h"

namespace zb {

namespace {

constexpr std::string_view kCommand = "import";
constexpr long kLargestCents = static_cast<long>(kLargestItemAmount);  // $99,999.99
// A file of the most items a budget holds (600) takes about 40 KB as CSV and 150 KB as
// JSON; reading stops well above that, so that a device or an endless pipe cannot take
// all the memory.
constexpr size_t kLargestImportBytes = size_t{4} << 20;
// The years the new-budget dialogue takes.
const std::string kYearLimits = "the year is a number from " + std::to_string(kFirstCalendarYear) + " to " +
                                std::to_string(kLastBudgetYear) + ", as the new-budget dialogue takes";

struct Candidate {
    int line = 0;
    int kind = RECUR;
    ItemValues values;
};

struct Refusal {
    int line;
    std::string message;
};

// What the file gives besides the items.
struct ImportFile {
    std::vector<Candidate> items;
    std::vector<Refusal> refusals;
    int year = 0;  // 0: not given
    bool holdsNoItems = false;  // no list of items, or an empty one
    bool ownerGiven = false;
    Identification owner;
};

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool KindOf(const std::string& text, int& kind, std::string& problem) {
    const std::string word = UpperCase(Stripped(text));
    if (word == "RECUR" || word == "R") {
        kind = RECUR;
    } else if (word == "TERM" || word == "T") {
        kind = TERM;
    } else {
        problem = "the kind is RECUR or TERM, not \"" + text + "\"";
        return false;
    }
    return true;
}

// A quantity or week as its two-digit field takes it: empty is 0, and above the weeks
// of the year is refused.
bool WeekNumber(const std::string& text, const std::string& what, int weeks, int& value, std::string& problem) {
    const std::string digits = Stripped(text);
    long number = 0;
    if (digits.empty()) {
        value = 0;
        return true;
    }
    if (!WholeNumberIn(digits, 0, 99, number)) {
        problem = what + " \"" + text + "\" is not a whole number from 0 to " + std::to_string(weeks);
        return false;
    }
    if (!NumberFieldFits(static_cast<int>(number), weeks)) {
        problem = what + " " + digits + " is more than the " + std::to_string(weeks) + " weeks of the year";
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

bool AmountFits(long cents, std::string& problem) {
    if (cents < 0 || cents > kLargestCents) {
        problem = "the amount is more than $99,999.99, the largest the form takes";
        return false;
    }
    return true;
}

// The whole dollars of an amount: plain digits, or digits in groups of three set apart
// by commas ("1,680"). A comma anywhere else is refused: "12,50" is a decimal comma,
// which would otherwise be read as 1250 dollars.
bool WholeDollars(const std::string& digits, const std::string& text, bool pointFollows, bool commaMayBeDecimal,
                  long& whole, std::string& problem) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const size_t firstComma = digits.find(',');

    bool grouped = firstComma == std::string::npos;
    if (!grouped && firstComma >= 1 && firstComma <= 3) {
        grouped = true;
        for (size_t at = firstComma; grouped && at < digits.size(); at += 4) {
            grouped = at + 4 <= digits.size() && digits[at] == ',' &&
                      std::all_of(digits.begin() + static_cast<long>(at) + 1, digits.begin() + static_cast<long>(at) + 4,
                                  isDigit);
        }
    }
    if (!grouped) {
        const size_t after = digits.size() - digits.find_last_of(',') - 1;
        const bool decimalComma = !pointFollows && std::count(digits.begin(), digits.end(), ',') == 1 &&
                                  (after == 1 || after == 2);
        problem = "amount " + text +
                  (decimalComma ? ": use a point for cents" : ": a comma stands only between groups of three digits");
        return false;
    }
    // Where the comma is the decimal mark, "1,680" may be 1.68 as well as 1680.
    if (commaMayBeDecimal && !pointFollows && firstComma != std::string::npos) {
        problem = "amount " + text +
                  ": in a file separated by semicolons a comma may be a decimal comma; write the dollars without "
                  "commas or with a point for cents";
        return false;
    }
    whole = 0;
    for (char c : digits) {
        if (c == ',') continue;
        if (!isDigit(c) || whole > kLargestCents) return false;
        whole = whole * 10 + (c - '0');
    }
    return true;
}

// Dollars and cents as a spreadsheet writes them: "1680", "1680.5", "1,680.00", "$1680.00".
// Where commas may be decimal commas (a file separated by semicolons), a comma is taken
// only with a point for cents after it.
bool DollarsText(const std::string& text, long& cents, std::string& problem, bool commaMayBeDecimal = false) {
    std::string digits = Stripped(text);
    if (!digits.empty() && digits[0] == '$') digits = Stripped(digits.substr(1));
    const size_t point = digits.find('.');
    const std::string wholePart = digits.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const bool fractionGood = fraction.size() <= 2 && std::all_of(fraction.begin(), fraction.end(), isDigit);
    const bool anyDigit = std::any_of(digits.begin(), digits.end(), isDigit);
    long whole = 0;
    std::string why;
    if (!anyDigit || !fractionGood || !WholeDollars(wholePart, Stripped(text), point != std::string::npos, commaMayBeDecimal, whole, why)) {
        problem = why.empty() ? "the amount \"" + text + "\" is not dollars and cents such as 1234.56" : why;
        return false;
    }
    cents = whole * 100 + (fraction.empty() ? 0 : std::stol(fraction) * (fraction.size() == 1 ? 10 : 1));
    return AmountFits(cents, problem);
}

// The checks of one item, in the order the form meets them: the fields, then the form's
// check of the whole item.
void CheckItem(const Candidate& item, std::vector<Refusal>& refusals) {
    if (item.kind == RECUR && item.values.lastWeek != 0) {
        refusals.push_back({item.line, "a recurring item has no last week"});
        return;
    }
    std::string problem = TrimLeft(TrimRight(ItemProblem(item.kind, item.values)));
    // The form points at the field; a message has to name it.
    const std::string missing = IncompleteField(item.kind, item.values);
    if (!missing.empty()) problem += " " + missing + (missing == "the purpose" ? " names nothing" : " is missing or 0");
    if (!problem.empty()) refusals.push_back({item.line, problem});
}

// The columns of a CSV file, named in its header row (case, blanks and "_" aside).
std::string ColumnKey(const std::string& name) {
    std::string key;
    for (char c : Lower(Stripped(name))) {
        if (c != ' ' && c != '_' && c != '-') key += c;
    }
    if (key == "firstweek" || key == "first" || key == "begins") return "firstweek";
    if (key == "lastweek" || key == "last" || key == "ends") return "lastweek";
    if (key == "payments" || key == "qty") return "quantity";
    return key;
}

constexpr const char* kColumns[] = {"kind", "purpose", "quantity", "firstweek", "lastweek", "amount"};
constexpr size_t kColumnCount = std::size(kColumns);
constexpr const char* kColumnList = "kind, purpose, quantity, first_week, last_week, amount";

bool IsColumnName(const std::string& name) {
    const std::string key = ColumnKey(name);
    return std::any_of(std::begin(kColumns), std::end(kColumns), [&](const char* column) { return key == column; });
}

// The separator of the header row: a comma, or a semicolon where the names split by
// semicolons are columns and split by commas are not (the CSV of spreadsheets in
// locales whose decimal mark is a comma).
char HeaderSeparator(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const size_t first = text.find_first_not_of("\r\n");
    if (first == std::string_view::npos) return ',';
    const std::string line(text.substr(first, text.find_first_of("\r\n", first) - first));
    auto known = [&](char separator) {
        int count = 0;
        size_t start = 0;
        for (;;) {
            const size_t end = line.find(separator, start);
            std::string name = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
            name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
            if (IsColumnName(name)) ++count;
            if (end == std::string::npos) return count;
            start = end + 1;
        }
    };
    return known(';') > known(',') ? ';' : ',';
}

// The column of each name the import reads, from the header row; false with a refusal
// when a column is missing or named twice.
bool HeaderColumns(const CsvRow& header, std::vector<int>& column, ImportFile& file) {
    column.assign(kColumnCount, -1);
    bool anyKnown = false;
    for (size_t c = 0; c < header.fields.size(); ++c) {
        const std::string key = ColumnKey(header.fields[c]);
        for (size_t k = 0; k < kColumnCount; ++k) {
            if (key != kColumns[k]) continue;
            anyKnown = true;
            if (column[k] >= 0) {
                file.refusals.push_back({header.line, "the header row names the column " + header.fields[c] +
                                                          " twice (columns " + std::to_string(column[k] + 1) +
                                                          " and " + std::to_string(c + 1) + ")"});
                return false;
            }
            column[k] = static_cast<int>(c);
        }
    }
    if (!anyKnown) {
        file.holdsNoItems = true;
        file.refusals.push_back({header.line, std::string("no header row: the first row names the columns (") +
                                                  kColumnList + ")"});
        return false;
    }
    for (size_t k = 0; k < kColumnCount; ++k) {
        if (column[k] < 0 && k != 4) {
            file.refusals.push_back({header.line, std::string("the header row has no column ") + kColumns[k] +
                                                      " (" + kColumnList + ")"});
            return false;
        }
    }
    return true;
}

void ReadCsvItems(const std::string& text, int weeks, ImportFile& file) {
    std::vector<CsvRow> rows;
    int badLine = 0;
    std::string problem;
    const char separator = HeaderSeparator(text);
    if (!ParseCsv(text, rows, badLine, problem, separator)) {
        file.refusals.push_back({badLine, problem});
        return;
    }
    std::vector<int> column;
    if (rows.empty() || !HeaderColumns(rows[0], column, file)) {
        file.holdsNoItems = file.holdsNoItems || rows.empty();
        return;
    }
    file.holdsNoItems = rows.size() == 1;
    for (size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        auto field = [&](size_t k) {
            const int c = column[k];
            return c >= 0 && static_cast<size_t>(c) < row.fields.size() ? row.fields[static_cast<size_t>(c)] : "";
        };
        Candidate item;
        item.line = row.line;
        long cents = 0;
        if (!KindOf(field(0), item.kind, problem) ||
            !FieldText(FromSpreadsheetText(field(1)), kPurposeLength, "the purpose", item.values.purpose, problem) ||
            !WeekNumber(field(2), "the quantity", weeks, item.values.quantity, problem) ||
            !WeekNumber(field(3), "the first week", weeks, item.values.firstWeek, problem) ||
            !WeekNumber(field(4), "the last week", weeks, item.values.lastWeek, problem) ||
            !DollarsText(field(5), cents, problem, separator == ';')) {
            file.refusals.push_back({row.line, problem});
            continue;
        }
        item.values.amount = static_cast<float>(cents);
        CheckItem(item, file.refusals);
        file.items.push_back(item);
    }
}

// A JSON member as the text the CSV reader would see: strings as they stand, numbers
// as written, null or absent as empty.
// The name the exports of earlier versions gave a member ("firstWeek" for "first_week").
std::string EarlierName(const char* name) {
    std::string earlier;
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c == '_' && c[1] != '\0') {
            ++c;
            earlier += static_cast<char>(*c - 'a' + 'A');
        } else {
            earlier += *c;
        }
    }
    return earlier;
}

// The member of that name, else of its earlier name, so that older files import as they
// did. Both at once are one member given twice, and refused as such.
bool JsonField(const JsonValue& object, const char* name, std::string& text, std::string& problem) {
    const std::string earlier = EarlierName(name);
    const JsonValue* value = object.Member(name);
    const JsonValue* earlierValue = earlier == name ? nullptr : object.Member(earlier);
    text.clear();
    if (value && earlierValue) {
        problem = std::string("\"") + name + "\" is given twice, once as \"" + earlier + "\"";
        return false;
    }
    if (!value) value = earlierValue;
    if (!value || value->type == JsonValue::Type::Null) return true;
    if (value->type == JsonValue::Type::String || value->type == JsonValue::Type::Number) {
        text = value->text;
        return true;
    }
    problem = std::string("\"") + name + "\" is neither a text nor a number";
    return false;
}

bool JsonAmount(const JsonValue& object, long& cents, std::string& problem) {
    const JsonValue* amount = object.Member("amount");
    if (amount && amount->type == JsonValue::Type::Object) {
        const JsonValue* whole = amount->Member("cents");
        const JsonValue* dollars = amount->Member("dollars");
        const bool centsGiven = whole && whole->type == JsonValue::Type::Number;
        const bool dollarsGiven = dollars && dollars->type == JsonValue::Type::String;
        if (!centsGiven && !dollarsGiven) {
            problem = "the amount has neither \"cents\" nor \"dollars\"";
            return false;
        }
        if (centsGiven && !WholeNumberIn(whole->text, 0, kLargestCents, cents)) {
            problem = "the amount's cents \"" + whole->text + "\" are not a whole number up to 9999999";
            return false;
        }
        long fromDollars = 0;
        if (dollarsGiven && !DollarsText(dollars->text, fromDollars, problem)) return false;
        // An export's readable member edited by hand no longer says what its cents say.
        if (centsGiven && dollarsGiven && fromDollars != cents) {
            problem = "the amount's cents " + whole->text + " and its dollars \"" + dollars->text +
                      "\" disagree; give one of them";
            return false;
        }
        if (!centsGiven) cents = fromDollars;
        return AmountFits(cents, problem);
    }
    std::string text;
    if (!JsonField(object, "amount", text, problem)) return false;
    return DollarsText(text, cents, problem);
}

bool JsonOwner(const JsonValue& owner, Identification& id, std::string& problem) {
    std::string* texts[] = {&id.lastName, &id.firstName, &id.middleInitial, &id.streetAddress, &id.city,
                            &id.stateCode};
    const char* names[] = {"last_name", "first_name", "middle_initial", "street_address", "city", "state",
                           "zip", "zip_dash", "day_area_code", "day_phone", "other_area_code", "other_phone"};
    for (int n = 1; n <= kIdentificationFields; ++n) {
        const IdentificationFieldLayout& field = identificationFields[static_cast<size_t>(n)];
        std::string text;
        if (!JsonField(owner, names[n - 1], text, problem)) return false;
        if (!field.number) {
            if (!FieldText(text, static_cast<size_t>(field.width), std::string("the owner's ") + field.label,
                           *texts[n - 1], problem)) {
                return false;
            }
            continue;
        }
        long value = 0;
        long largest = 1;
        for (int k = 0; k < field.width; ++k) largest *= 10;
        // A telephone number as it is shown, "555-0142", is its seven digits.
        if (n == 10 || n == 12) text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
        if (!text.empty() && !WholeNumberIn(text, 0, largest - 1, value)) {
            problem = std::string("the owner's ") + field.label + " \"" + text + "\" is not a number of up to " +
                      std::to_string(field.width) + " digits";
            return false;
        }
        switch (n) {
            case 7: id.zipBase = static_cast<int32_t>(value); break;
            case 8: id.zipDash = static_cast<int16_t>(value); break;
            case 9: id.dayAreaCode = static_cast<int16_t>(value); break;
            case 10: id.dayPhone = static_cast<int32_t>(value); break;
            case 11: id.otherAreaCode = static_cast<int16_t>(value); break;
            default: id.otherPhone = static_cast<int32_t>(value); break;
        }
    }
    return true;
}

// The year and owner of a JSON file are read before its items, which need the year.
bool ReadJsonDocument(const std::string& text, JsonValue& document, ImportFile& file) {
    int badLine = 0;
    std::string problem;
    if (!ParseJson(text, document, badLine, problem)) {
        file.refusals.push_back({badLine, problem});
        return false;
    }
    const JsonValue* items = document.type == JsonValue::Type::Object ? document.Member("items") : nullptr;
    if (!items || items->type != JsonValue::Type::Array) {
        file.holdsNoItems = true;
        file.refusals.push_back({document.line, "the document is an object with an \"items\" list"});
        return false;
    }
    file.holdsNoItems = items->elements.empty();
    if (const JsonValue* year = document.Member("year"); year && year->type != JsonValue::Type::Null) {
        long value = 0;
        if (year->type != JsonValue::Type::Number ||
            !WholeNumberIn(year->text, kFirstCalendarYear, kLastBudgetYear, value)) {
            file.refusals.push_back({year->line, kYearLimits});
            return false;
        }
        file.year = static_cast<int>(value);
    }
    if (const JsonValue* owner = document.Member("owner"); owner && owner->type == JsonValue::Type::Object) {
        if (!JsonOwner(*owner, file.owner, problem)) {
            file.refusals.push_back({owner->line, problem});
            return false;
        }
        file.ownerGiven = true;
    }
    return true;
}

void ReadJsonItems(const JsonValue& document, int weeks, ImportFile& file) {
    for (const JsonValue& object : document.Member("items")->elements) {
        Candidate item;
        item.line = object.line;
        std::string problem, kind, quantity, first, last, purpose;
        long cents = 0;
        if (object.type != JsonValue::Type::Object) {
            file.refusals.push_back({object.line, "an item is an object"});
            continue;
        }
        if (!JsonField(object, "kind", kind, problem) || !KindOf(kind, item.kind, problem) ||
            !JsonField(object, "purpose", purpose, problem) ||
            !FieldText(purpose, kPurposeLength, "the purpose", item.values.purpose, problem) ||
            !JsonField(object, "quantity", quantity, problem) ||
            !WeekNumber(quantity, "the quantity", weeks, item.values.quantity, problem) ||
            !JsonField(object, "first_week", first, problem) ||
            !WeekNumber(first, "the first week", weeks, item.values.firstWeek, problem) ||
            !JsonField(object, "last_week", last, problem) ||
            !WeekNumber(last, "the last week", weeks, item.values.lastWeek, problem) ||
            !JsonAmount(object, cents, problem)) {
            file.refusals.push_back({object.line, problem});
            continue;
        }
        item.values.amount = static_cast<float>(cents);
        CheckItem(item, file.refusals);
        file.items.push_back(item);
    }
}

bool LooksLikeJson(const std::string& path, const std::string& text) {
    const std::string lower = Lower(path);
    if (lower.ends_with(".json")) return true;
    if (lower.ends_with(".csv")) return false;
    const size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    return first != std::string::npos && (text[first] == '{' || text[first] == '[');
}

// What the form would have pointed out without refusing: a first payment later than
// one interval into the year (the form asks "Are you sure?") and two items of a kind
// with the same name (the item list's notice).
std::vector<Refusal> Notices(const std::vector<Candidate>& items, int weeks) {
    std::vector<Refusal> notices;
    std::map<std::pair<int, std::string>, int> firstLine;
    for (const Candidate& item : items) {
        const ItemValues& v = item.values;
        if (item.kind == RECUR && v.quantity >= 1 && v.firstWeek > weeks / v.quantity) {
            notices.push_back({item.line, "the first payment, in week " + std::to_string(v.firstWeek) +
                                              ", lies more than one interval into the year; taken as it stands"});
        }
        const auto key = std::make_pair(item.kind, ItemSortKey(v.purpose));
        if (const auto found = firstLine.find(key); found != firstLine.end()) {
            notices.push_back({item.line, "named \"" + TrimRight(key.second) + "\" like the item of line " +
                                              std::to_string(found->second) + "; both are kept"});
        } else {
            firstLine[key] = item.line;
        }
    }
    return notices;
}

bool NamePresent(const std::string& name) { return !name.empty() && static_cast<uint8_t>(name[0]) > ' '; }

// Puts the items into the open budget as the form stores them, each kind then sorted as
// the item list sorts it, and returns the image a save writes.
BudgetFileImage ImageWithItems(const BudgetFileHeader& header, const std::string& identificationBytes,
                               const std::vector<Candidate>& items) {
    CloseBudget();
    budget.identification = identificationBytes;
    BeginItemLoad();
    for (const Candidate& candidate : items) {
        ExpenseItem item;
        item.purpose = candidate.values.purpose;
        item.quantity = static_cast<int16_t>(candidate.values.quantity);
        item.firstWeek = static_cast<int16_t>(candidate.values.firstWeek);
        item.lastWeek = static_cast<int16_t>(candidate.kind == TERM ? candidate.values.lastWeek : 0);
        item.amount = candidate.values.amount;
        LoadItem(candidate.kind, item);
    }
    EndItemLoad();
    for (int kind = RECUR; kind <= TERM; ++kind) {
        if (SlotsUsed(kind) <= 1) continue;
        budget.currentKind = kind;
        budget.sorted[static_cast<size_t>(kind)] = false;
        SortItems(false);
    }
    BudgetFileImage image = ImageOfOpenBudget(header);
    image.header.state = SavedStateFor(!image.items.empty());
    return image;
}

// Where a file that is not UTF-8 first shows it, for the refusal of its line.
Refusal NotUtf8(const std::string& text, size_t offset) {
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
    const size_t lineStart = offset == 0 ? std::string::npos : text.find_last_of('\n', offset - 1);
    const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    // Characters, not bytes: everything before the offset is UTF-8.
    const size_t column = 1 + static_cast<size_t>(std::count_if(text.begin() + static_cast<long>(from),
                                                                 text.begin() + static_cast<long>(offset), [](char c) {
                                                                     return (static_cast<uint8_t>(c) & 0xC0) != 0x80;
                                                                 }));
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(static_cast<uint8_t>(text[offset])));
    return {line, std::string("the file is not UTF-8: byte ") + hex + " at column " + std::to_string(column) +
                      " (save it as UTF-8 text)"};
}

}  // namespace

int ImportCommand(const SubcommandArguments& arguments) {
    if (arguments.positional.size() != 2) return UsageError(kCommand, "give a budget name and a file");
    Format format;
    if (!arguments.ChosenFormat(format)) return UsageError(kCommand, arguments.FormatProblem());
    long yearOption = 0;
    if (!arguments.NumberIn(Option::Year, kFirstCalendarYear, kLastBudgetYear, yearOption)) {
        return UsageError(kCommand, "--year: " + kYearLimits);
    }
    const bool replace = arguments.Has(Option::Replace);
    const std::string wanted = UpperCase(arguments.positional[0]);
    const std::string sourcePath = arguments.positional[1];
    // "-" reads the items from standard input, as from a pipe.
    const bool fromStandardInput = sourcePath == "-";
    const std::string sourceName = fromStandardInput ? "standard input" : sourcePath;
    if (!BudgetNameFits(wanted)) return UsageError(kCommand, "a budget name is one to eight letters and digits");
    if (IsSampleNameInAnyCase(wanted)) {
        return Failure(kCommand, "the sample budget is never changed by an import; choose another name");
    }
    if (const std::string reserved = ReservedNameProblem(wanted); !reserved.empty()) return Failure(kCommand, reserved);

    // The items are read before the lock is taken, so that a slow pipe holds up no one.
    std::vector<uint8_t> sourceBytes;
    const int read = fromStandardInput ? ReadStandardInput(sourceBytes, kLargestImportBytes)
                                       : ReadWholeFile(CallerPath(sourcePath), sourceBytes, kLargestImportBytes);
    if (read == kFileTooLarge) {
        return Failure(kCommand, sourceName + " holds more than " + std::to_string(kLargestImportBytes >> 20) +
                                     " MB, far more than the items of a budget take; it was not read on, and "
                                     "nothing was changed");
    }
    if (read != kFileOk) {
        return Failure(kCommand, (fromStandardInput ? std::string("cannot read standard input: it is closed")
                                                    : FileFailureText("cannot read", CallerPath(sourcePath), read)) +
                                     "; nothing was changed");
    }
    const std::string text(sourceBytes.begin(), sourceBytes.end());

    std::string problem;
    if (!LockedForChanges(problem)) return Failure(kCommand, problem);
    std::vector<std::string> names;
    if (!RegisteredNames(names, problem)) return Failure(kCommand, problem);
    const std::string registered = MatchRegisteredName(names, wanted);
    const std::string name = registered.empty() ? wanted : registered;
    const std::string fileName = name + ".BGT";
    const std::string budgetPath = BudgetFilePath(fileName);
    const std::string backupPath = BudgetBackupPath(fileName);

    // What is there now: an existing budget's header and identification stay.
    std::vector<uint8_t> oldBytes;
    BudgetFileHeader header;
    std::string identificationBytes(kIdentificationLength, ' ');
    if (replace) {
        if (registered.empty()) return Failure(kCommand, "no budget named " + wanted + " to replace");
        if (!BudgetNameIsSafe(registered)) return Failure(kCommand, "the registry name cannot be used as a file name");
        // Changes kept from a run that was ended by a signal would be offered at the next
        // start and put in place of what is imported now: they are settled first.
        if (const std::string kept = KeptChangesProblem(name); !kept.empty()) return Failure(kCommand, kept);
        if (int code = ReadWholeFile(budgetPath, oldBytes); code != kFileOk) {
            return Failure(kCommand, FileFailureText("cannot read", budgetPath, code));
        }
        const ParsedBudgetFile parsed = ParseBudgetFile(oldBytes);
        if (parsed.truncated) return Failure(kCommand, budgetPath + " is incomplete; open it in the program first");
        header = parsed.image.header;
        identificationBytes.assign(parsed.image.identification.begin(), parsed.image.identification.end());
        if (yearOption != 0 && yearOption != header.year) {
            return Failure(kCommand, name + " is a budget for " + std::to_string(header.year) +
                                         "; --replace keeps its year");
        }
    } else {
        if (!registered.empty()) {
            return Failure(kCommand, "a budget named " + registered + " exists; give --replace to replace its items");
        }
        if (EntryExists(budgetPath) == kFileOk) {
            return Failure(kCommand, budgetPath + " exists but is not in the registry; it is left alone");
        }
        if (const std::string kept = KeptChangesProblem(name); !kept.empty()) return Failure(kCommand, kept);
        header.fileName = fileName;
    }

    const bool json = format == Format::ByContent ? LooksLikeJson(sourcePath, text) : format == Format::Json;

    ImportFile file;
    JsonValue document;
    // A byte that is not UTF-8 (a file saved as Latin-1) is named where it stands.
    if (const size_t bad = FirstNonUtf8Byte(text); bad != std::string::npos) file.refusals.push_back(NotUtf8(text, bad));
    // An empty file, a closed pipe or a header alone would replace every item with none.
    const std::string readable = text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
    file.holdsNoItems = readable.find_first_not_of(" \t\r\n") == std::string::npos;
    const bool documentRead =
        file.refusals.empty() && !file.holdsNoItems && (!json || ReadJsonDocument(text, document, file));
    if (!replace) {
        const int year = yearOption != 0 ? static_cast<int>(yearOption) : file.year;
        if (documentRead && year == 0) return UsageError(kCommand, "give --year for a new budget");
        header.year = static_cast<int16_t>(year);
    }
    const int weeks = header.year >= kFirstCalendarYear ? BasisOfYear(header.year).weeks : 0;
    if (documentRead && weeks == 0) {
        return Failure(kCommand, "the year " + std::to_string(header.year) + " of " + name + " has no calendar");
    }
    if (documentRead) {
        if (json) ReadJsonItems(document, weeks, file);
        else ReadCsvItems(text, weeks, file);
    }

    int count[2] = {0, 0};
    for (const Candidate& item : file.items) {
        if (++count[item.kind] == kItemSlots + 1) {
            file.refusals.push_back({item.line, "NO ROOM! (a budget holds 300 items of each kind)"});
        }
    }
    if (!replace && file.refusals.empty() && !file.holdsNoItems) {
        Identification owner = file.owner;
        if (arguments.Has(Option::Owner) && !OwnerFromOption(arguments.Value(Option::Owner), owner, problem)) {
            return UsageError(kCommand, problem);
        }
        if (!NamePresent(owner.firstName) || !NamePresent(owner.lastName)) {
            return UsageError(kCommand, "a new budget needs its owner's first and last names: give --owner "
                                        "\"FIRST LAST\" or import a JSON file with its owner");
        }
        owner.marker = std::string(kIdentificationMarker);
        const auto packed = PackIdentification(owner);
        identificationBytes.assign(packed.begin(), packed.end());
    }
    if (!file.refusals.empty() || file.holdsNoItems) {
        for (const Refusal& refusal : file.refusals) {
            std::fprintf(stderr, "zbudget import: %s line %d: %s\n", Harmless(sourceName).c_str(), refusal.line,
                         Harmless(refusal.message).c_str());
        }
        if (file.holdsNoItems) return Failure(kCommand, sourceName + " holds no items: nothing was changed");
        std::fprintf(stderr, "zbudget import: nothing was written\n");
        return kExitFailed;
    }

    for (const Refusal& notice : Notices(file.items, weeks)) {
        std::fprintf(stderr, "zbudget import: %s line %d: note: %s\n", Harmless(sourceName).c_str(), notice.line,
                     Harmless(Utf8FromCp437(notice.message)).c_str());
    }
    const BudgetFileImage image = ImageWithItems(header, identificationBytes, file.items);
    const std::vector<uint8_t> bytes = BudgetFileBytes(image);
    if (replace) {
        // The backup holds the budget as it was before the change, as a selection leaves it,
        // unless the budget file is damaged and the backup is its last sound copy.
        if (BackupIsLastSoundCopy(budgetPath, backupPath)) {
            Warning(kCommand, budgetPath + " is damaged; " + backupPath + ", the last sound copy, is kept as it was");
        } else if (int code = CopyFileKeepingTime(budgetPath, backupPath); code != kFileOk) {
            return Failure(kCommand, FileFailureText("cannot back up", budgetPath, code) + "; nothing was written");
        }
        if (int code = ReplaceFile(budgetPath, bytes); code != kFileOk) {
            return Failure(kCommand, FileFailureText("cannot write", budgetPath, code) + "; the budget is as it was");
        }
    } else if (!FileNewBudget(name, bytes, problem)) {
        return Failure(kCommand, problem);
    }
    Report(kCommand, (replace ? "Replaced the items of " : "Filed the new budget ") + name + " (" +
             std::to_string(header.year) + ", " + std::to_string(weeks) + " weeks): " +
             std::to_string(count[RECUR]) + " recurring and " + std::to_string(count[TERM]) + " term items.\n");
    return kExitDone;
}

}  // namespace zb
