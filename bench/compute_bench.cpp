// The zero-base computation on the largest budget: 300 recurring items of 52 payments
// and 300 term items in a 53-week year, with no page drawn.
#include <benchmark/benchmark.h>

#include "largest_budget.h"

#include <string>
#include <vector>

#include "calc/compute.h"
#include "dates/calendar.h"
#include "model/model.h"
#include "platform/platform.h"

namespace {

void FillLargestBudget() {
    using namespace zb;
    budget = Budget{};
    budget.state = kStateSavedWithItems;
    LoadLargestItems();
    budget.fileName = "LARGEST.BGT";
    budget.weeks = 53;
    const std::vector<std::string> labels = WeekLabelsOfYear(BasisOfYear(1992));
    for (int n = 1; n <= 52; ++n) budget.weekLabelTable[(n - 1) % 13 + 1][(n - 1) / 13 + 1] = labels[n - 1];
    budget.weekLabelTable[14][1] = "1992";
    budget.weekLabelTable[14][4] = labels[52];
}

void BM_ComputeLargestBudget(benchmark::State& state) {
    zb::StartHeadless();
    FillLargestBudget();
    for (auto _ : state) {
        const zb::ComputeResult result = zb::ComputeZeroBase(zb::InputOfOpenBudget());
        benchmark::DoNotOptimize(result.carryForward);
    }
}
BENCHMARK(BM_ComputeLargestBudget)->Unit(benchmark::kMicrosecond);

}  // namespace
