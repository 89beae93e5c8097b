#include "print_support.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "model/model.h"
#include "dates/basis.h"
#include "dates/system_date.h"
#include "util/run_state.h"
#include "platform/system/files.h"
#include "platform/platform.h"
#include "print/print_job.h"
#include "user/identification.h"
#include "filing/budget_storage.h"
#include "store/budget_file.h"
#include "util/config.h"
#include "util/text.h"

namespace zb::test {

std::string VisibleStream(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 27) out += "<ESC>";
        else if (byte == 13) out += "<CR>";
        else if (byte == 12) out += "<FF>";
        else if (byte == 10) out += "<LF>\n";
        else if (byte < 32 || byte > 126) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02x>", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// Bytes of argument after ESC and its letter.
size_t ArgumentBytes(char letter) {
    switch (letter) {
        case '-': case 'x': case 'k': case 'p': case 'A': return 1;
        case 'C': return 2;
        default: return 0;
    }
}

}  // namespace

std::vector<PrintedPage> PrintedPages(const std::string& bytes) {
    std::vector<PrintedPage> pages(1, PrintedPage(1));
    size_t column = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == 27) {
            i += 1 + (i + 1 < bytes.size() ? ArgumentBytes(bytes[i + 1]) : 0);
        } else if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            pages.back().emplace_back();
        } else if (c == '\f') {
            pages.emplace_back(1);
            column = 0;
        } else {
            std::string& line = pages.back().back();
            if (line.size() <= column) line.resize(column + 1, ' ');
            line[column++] = c;
        }
    }
    if (pages.back().size() == 1 && pages.back()[0].empty()) pages.pop_back();
    return pages;
}

void OpenSampleBudget(Headless& h) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ReadWholeFile(std::string(ZB_BINARY_DIR) + "/templates/BUDGETS/EXAMPLE.BGT", bytes), kFileOk);
    h.WriteBytes("EXAMPLE.BGT", bytes);
    budget.fileName = "EXAMPLE.BGT";
    ASSERT_EQ(h.Run([] {
        LoadBudget("EXAMPLE.BGT");
        budget.yearText = " " + std::to_string(budget.year);
        BudgetBasis(Basis::Show);
        BudgetBasis(Basis::GetBasis);
    }), RunEnd::Returned);
    SetColours(7, 0);
}

void SetOwner(const Owner& owner) {
    Identification id = StoredIdentification();
    auto put = [](std::string& field, const std::string& text) {
        const size_t width = field.size();
        field = text;
        field.resize(width, ' ');
    };
    put(id.firstName, owner.first);
    put(id.middleInitial, owner.initial);
    put(id.lastName, owner.last);
    put(id.streetAddress, owner.street);
    put(id.city, owner.city);
    put(id.stateCode, owner.state);
    id.zipBase = owner.zip;
    id.zipDash = static_cast<int16_t>(owner.zip4);
    id.dayAreaCode = static_cast<int16_t>(owner.dayArea);
    id.dayPhone = owner.dayPhone;
    id.otherAreaCode = static_cast<int16_t>(owner.otherArea);
    id.otherPhone = owner.otherPhone;
    StoreIdentification(id);
}

void PrepareTestJob(Headless& h, int quality, int pitch) {
    configuration.printerSelections = {1, 1, quality, pitch};
    systemDateState.dateConfirmed = true;
    printJob.printGo = true;
    h.Press("y x");
    ASSERT_EQ(h.Run([] { PreparePrinter(PrintKind::Compact); }), RunEnd::Returned);
    ASSERT_TRUE(printJob.printGo);
    platform.ports[0].bytes.clear();
}

std::string Lpt1() { return platform.ports[0].bytes; }

}  // namespace zb::test
