// The year overview drawn on the graphics screen for a household budget of a 53-week
// year: axes, labels, key, filled balance curve, expenses line and week marks.
#include <benchmark/benchmark.h>

#include "calc/compute.h"
#include "model/model.h"
#include "dates/basis.h"
#include "graf/graf.h"
#include "platform/graphics/graphics_frame.h"
#include "platform/platform.h"
#include "util/screen.h"

namespace {

void OpenHousehold() {
    using namespace zb;
    // Start from an empty budget and set the year text before the two BudgetBasis calls, Show
    // first and then GetBasis.
    budget = Budget{};
    budget.yearText = "2025";
    BudgetBasis(Basis::Show);
    BudgetBasis(Basis::GetBasis);
    BeginItemLoad();
    // A last week of 0 stands in every recurring row; School, the one term row, runs from week 10
    // to week 30.
    struct Item {
        int kind, quantity, first, last;
        float amount;
        const char* purpose;
    } items[] = {{RECUR, 12, 2, 0, 95000.0f, "Rent"},       {RECUR, 4, 6, 0, 42000.0f, "Insurance"},
                 {RECUR, 1, 40, 0, 180000.0f, "Tax"},       {TERM, 10, 10, 30, 12000.0f, "School"},
                 {RECUR, 52, 1, 0, 16000.0f, "Groceries"}, {RECUR, 1, 30, 0, 250000.0f, "Holiday"}};
    for (const Item& i : items) {
        ExpenseItem item;
        StorePurpose(item, i.purpose);
        item.quantity = static_cast<int16_t>(i.quantity);
        item.firstWeek = static_cast<int16_t>(i.first);
        item.lastWeek = static_cast<int16_t>(i.last);
        item.amount = i.amount;
        LoadItem(i.kind, item);
    }
    budget.state = kStateSavedWithItems;
    EndItemLoad();
    budget.fileName = "HOUSE.BGT";
    // Recompute only once the items are in and the load is closed, so the totals take in all six
    // rows.
    RecomputeOpenBudget();
}

void BM_DrawOverview(benchmark::State& state) {
    zb::StartHeadless();
    OpenHousehold();
    for (auto _ : state) {
        // Each pass queues its own F5 before the call, because the headless program takes its keys
        // from this script. The setup above the loop is not timed, but this push is.
        zb::platform.script.push_back({zb::ExtendedKey(zb::scan::kF5)});
        zb::GraphicPresentations();
        benchmark::DoNotOptimize(zb::graphicsFrame.pixels.data());
    }
}
BENCHMARK(BM_DrawOverview)->Unit(benchmark::kMillisecond);

}  // namespace
