// Helpers for the printout tests: a readable form of the printer bytes, the printed
// pages as text, budgets to print and a prepared print job.
#pragma once

#include <string>
#include <vector>

#include "support/budget_fixture.h"
#include "support/headless.h"

namespace zb::test {

// The bytes with every control byte shown: ESC as "<ESC>", CR "<CR>", FF "<FF>", LF as
// "<LF>" and a line break, any other byte below 32 or above 126 as "<xx>" in hex.
std::string VisibleStream(const std::string& bytes);

// The pages as the printer lays them down: the text of each line (sequences skipped,
// a CR going back to the start of the line), pages ended by FF. A page's last entry is
// the line the head stood on at the form feed.
using PrintedPage = std::vector<std::string>;
std::vector<PrintedPage> PrintedPages(const std::string& bytes);

// The shipped sample budget, opened as the program opens it.
void OpenSampleBudget(Headless& h);

// Sets the owner's identification of the open budget.
struct Owner {
    std::string first = "Jane", initial = "Q", last = "Public";
    std::string street = "12 Elm Street", city = "Springfield", state = "IL";
    int zip = 62704, zip4 = 0;
    int dayArea = 217, dayPhone = 5551234, otherArea = 0, otherPhone = 0;
};
void SetOwner(const Owner& owner);

// A job prepared as the printouts menu prepares it (confirmed, printer ready), with the
// given quality (1 LETTER, 2 DRAFT) and pitch (1 ten, 2 twelve per inch); the bytes of
// the preparation are cleared from LPT1, so that a test sees only its printout's.
void PrepareTestJob(Headless& h, int quality = 1, int pitch = 1);

// What LPT1 received.
std::string Lpt1();

}  // namespace zb::test
