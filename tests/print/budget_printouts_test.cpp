#include <gtest/gtest.h>

#include "model/model.h"
#include "platform/platform.h"
#include "print/print_job.h"
#include "print/printouts.h"
#include "print_support.h"
#include "util/text.h"

namespace zb {
namespace {

using test::Headless;
using test::Lpt1;
using test::RunEnd;

std::string CompactBudget(Headless& h) {
    h.Run([] {
        PrintCoverPage();
        PrintIncomeRequirements();
        PrintWeeklyBudget();
        PrintSourceInformation();
    });
    return Lpt1();
}

TEST(BudgetPrintouts, SampleCompactBudget) {
    Headless h;
    test::OpenSampleBudget(h);
    test::PrepareTestJob(h);
    const std::string stream = CompactBudget(h);
    test::ExpectPageMatchesGolden(test::VisibleStream(stream), "print_sample_compact.txt");
}

}  // namespace
}  // namespace zb
