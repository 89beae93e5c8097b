// Writes the files a new data directory starts from, beside the help file:
//   <out>/BUDGETS/EXAMPLE.BGT    the sample budget, from data/example_budget.txt
//   <out>/REGISTRY.BGT           a registry listing EXAMPLE, settings byte below 128
//   <out>/BACKUP/REGISTRY.BAK    the same
// Usage: make_example <source directory> <output directory>
// Every item of the description is checked against the rules of the item form, so the
// sample never holds an item the program itself would refuse.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dates/calendar.h"
#include "model/model.h"
#include "platform/system/files.h"
#include "store/budget_file.h"
#include "store/registry.h"
#include "user/identification.h"
#include "util/text.h"

namespace {

using namespace zb;

// The carriage return is stripped as well, so a description with CR LF line ends reads the same.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    // Text of blanks only must return here, because substr throws when it starts at npos.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// An empty part between two separators is kept as an empty string, but one after the last
// separator is not: "a||b" gives three parts and "a|b|" gives two. An item without its amount
// therefore has too few parts.
std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    std::string part;
    while (std::getline(in, part, separator)) parts.push_back(Trim(part));
    return parts;
}

// Ends the program with status 1, so callers need no return after it. Line number 0 stands for a
// fault found after reading, in the description as a whole.
[[noreturn]] void Fail(int lineNumber, const std::string& message) {
    std::fprintf(stderr, "make_example: example_budget.txt line %d: %s\n", lineNumber, message.c_str());
    std::exit(1);
}

// An empty field counts as 0, which is how an item leaves out a week and how an absent number is
// read.
int WholeNumber(const std::string& text, int lineNumber) {
    if (text.empty()) return 0;
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (...) {
        Fail(lineNumber, "not a number: " + text);
    }
    // The conversion stops at the first character that is no digit: for "12x" it yields 12 with
    // two characters used, and the length shows the rest.
    if (used != text.size()) Fail(lineNumber, "not a number: " + text);
    return value;
}

// Unlike a whole number, an empty amount is refused, because stod throws on it.
int Cents(const std::string& text, int lineNumber) {
    size_t used = 0;
    double dollars = 0;
    try {
        dollars = std::stod(text, &used);
    } catch (...) {
        Fail(lineNumber, "not an amount: " + text);
    }
    if (used != text.size()) Fail(lineNumber, "not an amount: " + text);
    // Rounding is needed because 19.99 * 100.0 comes out just below 1999, and a plain cast would
    // give 1998.
    return static_cast<int>(std::nearbyint(dollars * 100.0));
}

// The checks the item form makes before it accepts an item.
void CheckItem(const ItemRecord& item, int cents, int weeks, int lineNumber) {
    // The purpose arrives padded with blanks to its full width, so it is trimmed before it is
    // measured.
    const std::string purpose = TrimRight(item.purpose);
    if (purpose.empty() || purpose.size() > static_cast<size_t>(kPurposeLength)) {
        Fail(lineNumber, "a purpose has 1 to 13 characters");
    }
    if (TrimRight(ItemSortKey(purpose)).empty()) Fail(lineNumber, "the purpose needs a letter or digit");
    if (item.quantity < 1 || item.quantity > weeks) Fail(lineNumber, "payments out of range");
    if (item.firstWeek < 0 || item.firstWeek > weeks || item.lastWeek < 0 || item.lastWeek > weeks) {
        Fail(lineNumber, "week out of range");
    }
    // The upper limit is 99,999.99 in cents.
    if (cents <= 0 || cents > 9999999) Fail(lineNumber, "amount out of range");
    if (item.kindLetter == 'R') {
        if (item.firstWeek == 0 || item.lastWeek != 0) Fail(lineNumber, "a recurring item has a first week only");
        // The division drops the remainder: 12 payments in 52 weeks have an interval of 4, so the
        // first may fall no later than week 4.
        if (item.firstWeek > weeks / item.quantity) Fail(lineNumber, "first payment later than one interval");
        return;
    }
    // A term item may give just one of its two weeks; the checks on order and span below apply
    // only when it gives both.
    if (item.firstWeek == 0 && item.lastWeek == 0) Fail(lineNumber, "a term item needs a week");
    if (item.firstWeek != 0 && item.lastWeek != 0) {
        if (item.lastWeek <= item.firstWeek) Fail(lineNumber, "weeks out of order");
        // Both end weeks count: weeks 10 to 12 have room for three payments.
        if (item.lastWeek - item.firstWeek + 1 < item.quantity) Fail(lineNumber, "too many payments");
        if (item.quantity < 2) Fail(lineNumber, "a term has at least two payments");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_example <source directory> <output directory>\n");
        return 2;
    }
    const std::string source = std::string(argv[1]) + "/data/example_budget.txt";
    const std::string out = argv[2];
    std::ifstream in(source);
    if (!in) {
        std::fprintf(stderr, "make_example: cannot read %s\n", source.c_str());
        return 1;
    }

    // Looking up a key that was not given yields an empty string, and a repeated key keeps its
    // last value.
    std::map<std::string, std::string> fields;
    // Items wait here with their line numbers, because their checks need the number of weeks and
    // the year may come later in the description.
    std::vector<std::pair<ItemRecord, int>> items;  // with their line numbers
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string text = Trim(line);
        if (text.empty() || text[0] == '#') continue;
        // The bar is looked for before the colon, so an item may have a colon in its purpose.
        if (text.find('|') != std::string::npos) {
            std::vector<std::string> parts = Split(text, '|');
            if (parts.size() != 6) Fail(lineNumber, "an item has six parts");
            ItemRecord item;
            if (parts[0] == "RECUR") {
                item.kindLetter = 'R';
            } else if (parts[0] == "TERM") {
                item.kindLetter = 'T';
            } else {
                Fail(lineNumber, "kind must be RECUR or TERM");
            }
            item.purpose = parts[1];
            // This also cuts a longer purpose, so the length check further down looks at the
            // unpadded part.
            item.purpose.resize(kPurposeLength, ' ');
            item.quantity = static_cast<int16_t>(WholeNumber(parts[2], lineNumber));
            item.firstWeek = static_cast<int16_t>(WholeNumber(parts[3], lineNumber));
            item.lastWeek = static_cast<int16_t>(WholeNumber(parts[4], lineNumber));
            const int cents = Cents(parts[5], lineNumber);
            // A float holds whole numbers exactly up to 16,777,216, so an amount within the limit
            // of 9,999,999 cents comes back unchanged when it is cast for CheckItem.
            item.amount = static_cast<float>(cents);
            if (parts[1].size() > static_cast<size_t>(kPurposeLength)) Fail(lineNumber, "purpose too long");
            items.push_back({item, lineNumber});
            continue;
        }
        const size_t colon = text.find(':');
        if (colon == std::string::npos) Fail(lineNumber, "expected \"key: value\" or an item");
        // Only the first colon separates, so a value may contain more of them.
        fields[Trim(text.substr(0, colon))] = Trim(text.substr(colon + 1));
    }

    const int year = WholeNumber(fields["year"], 0);
    // A missing year reads as 0 and is refused here, before BasisOfYear is asked for its weeks.
    if (year < kFirstCalendarYear) Fail(0, "the year must be later than 1582");
    const int weeks = BasisOfYear(year).weeks;
    for (const auto& [item, number] : items) CheckItem(item, static_cast<int>(item.amount), weeks, number);

    Identification owner;
    // Each field starts at its fixed width, which serves both as the limit and as the length to
    // pad to. The value is measured after Cp437, in the form that is stored.
    auto text = [&](const char* key, std::string& field) {
        std::string value = Cp437(fields[key]);
        if (value.size() > field.size()) Fail(0, std::string(key) + " is too long");
        value.resize(field.size(), ' ');
        field = value;
    };
    text("last name", owner.lastName);
    text("first name", owner.firstName);
    text("middle initial", owner.middleInitial);
    text("street address", owner.streetAddress);
    text("city", owner.city);
    text("state", owner.stateCode);
    owner.zipBase = WholeNumber(fields["zip"], 0);
    owner.zipDash = static_cast<int16_t>(WholeNumber(fields["zip dash"], 0));
    owner.dayAreaCode = static_cast<int16_t>(WholeNumber(fields["daytime area code"], 0));
    owner.dayPhone = WholeNumber(fields["daytime phone"], 0);
    owner.otherAreaCode = static_cast<int16_t>(WholeNumber(fields["other area code"], 0));
    owner.otherPhone = WholeNumber(fields["other phone"], 0);
    owner.marker = std::string(kIdentificationMarker);
    // The fields are padded by now, so a missing name is all blanks and not empty.
    if (TrimRight(owner.lastName).empty() || TrimRight(owner.firstName).empty()) {
        Fail(0, "both names are required");
    }

    // As a save writes it: recurring items, then term items, each in sort-key order.
    BudgetFileImage image;
    image.header.fileName = fields["file"];
    image.header.year = static_cast<int16_t>(year);
    image.identification = PackIdentification(owner);
    // The outer loop puts recurring items first. Sorting is done within a kind, so a term item
    // never moves ahead of a recurring one.
    for (char kind : {'R', 'T'}) {
        std::vector<ItemRecord> ofKind;
        for (const auto& entry : items) {
            if (entry.first.kindLetter == kind) ofKind.push_back(entry.first);
        }
        // A stable sort keeps items with equal keys in the order of the description.
        std::stable_sort(ofKind.begin(), ofKind.end(), [](const ItemRecord& a, const ItemRecord& b) {
            return ItemSortKey(a.purpose) < ItemSortKey(b.purpose);
        });
        // The limit holds for each kind by itself, not for the two together.
        if (ofKind.size() > static_cast<size_t>(kItemSlots)) Fail(0, "more than 300 items of a kind");
        image.items.insert(image.items.end(), ofKind.begin(), ofKind.end());
    }
    image.header.state = image.items.empty() ? kStateSavedEmpty : kStateSavedWithItems;
    const std::string name = TrimRight(fields["file"]);
    const size_t dot = name.find('.');
    // Twelve characters are eight, the dot and three more. For EXAMPLE.BGT the dot is at 7, so
    // EXAMPLE is what BudgetNameIsSafe judges. This comes before anything is created, so a refused
    // name leaves no folders or files behind.
    if (name.size() > 12 || dot == std::string::npos || !BudgetNameIsSafe(name.substr(0, dot))) {
        Fail(0, "the file name is eight characters or fewer and \".BGT\"");
    }

    if (MakeDirectory(out + "/BUDGETS") != kFileOk || MakeDirectory(out + "/BACKUP") != kFileOk) {
        std::fprintf(stderr, "make_example: cannot make the folders in %s\n", out.c_str());
        return 1;
    }
    // The registry lists the name without its extension.
    const std::vector<std::string> listed = {name.substr(0, dot)};
    // The budget goes first and the chain stops at the first failure, so no registry is written
    // for a budget that could not be. Files already written stay in place.
    if (ReplaceFile(out + "/BUDGETS/" + name, BudgetFileBytes(image)) != kFileOk ||
        WriteNewRegistry(out + "/REGISTRY.BGT", listed) != kFileOk ||
        WriteNewRegistry(out + "/BACKUP/REGISTRY.BAK", listed) != kFileOk) {
        std::fprintf(stderr, "make_example: cannot write into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
