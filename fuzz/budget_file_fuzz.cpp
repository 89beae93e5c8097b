// A budget file of any bytes: loaded, given its basis, computed and shown in the three
// result views, saved and loaded again. The save must write whole records of exactly
// the items the program holds, and loading the saved file must give them back.
#include <algorithm>
#include <bit>
#include <functional>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "calc/compute.h"
#include "views/result_view.h"
#include "views/cross_section.h"
#include "views/income_view.h"
#include "views/quarter_view.h"
#include "dates/basis.h"
#include "dates/system_date.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "model/model.h"
#include "filing/budget_storage.h"
#include "store/budget_file.h"
#include "support/headless.h"

using namespace zb;
using zb::fuzz::Require;
using zb::fuzz::RunWithKeys;

namespace {

auto Fields(const ItemRecord& r) {
    return std::make_tuple(r.kindLetter, r.purpose, r.quantity, r.firstWeek, r.lastWeek,
                           std::bit_cast<uint32_t>(r.amount));
}

bool SameItems(const std::vector<ItemRecord>& a, const std::vector<ItemRecord>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ItemRecord& x, const ItemRecord& y) { return Fields(x) == Fields(y); });
}

std::vector<ItemRecord> Sorted(std::vector<ItemRecord> items) {
    std::sort(items.begin(), items.end(),
              [](const ItemRecord& x, const ItemRecord& y) { return Fields(x) < Fields(y); });
    return items;
}

// Every item the program holds came from the file: a sub-multiset of the parsed items.
bool HeldItemsCameFromFile(const std::vector<ItemRecord>& held, const std::vector<ItemRecord>& parsed) {
    auto h = Sorted(held), p = Sorted(parsed);
    return std::includes(p.begin(), p.end(), h.begin(), h.end(),
                         [](const ItemRecord& x, const ItemRecord& y) { return Fields(x) < Fields(y); });
}


void ShowTheViews(test::Headless& h) {
    using namespace zb::test;
    // F2 shows the next page of the income table and of a long cross-section; the
    // income view lets go only once its last page has been seen.
    const auto paging = fuzz::Repeated({FKey(2), kPgDn, kDown, kDown, kPgUp, FKey(2), kUp, kEnd, kHome, kPgDn}, 6);
    auto leaving = paging;
    for (int i = 0; i < 4; ++i) leaving.insert(leaving.end(), {FKey(5), kEsc});
    // Each view pages through and ends on F5 or Esc.
    Require(RunWithKeys(h, leaving, [] { ComputeBudget(); IncomeRequirementsView(); }) == RunEnd::Returned,
            "the income view did not end");
    Require(RunWithKeys(h, leaving, QuarterlyBudgetView) == RunEnd::Returned, "the quarterly view did not end");
    for (int week : {1, budget.weeks / 2, static_cast<int>(budget.weeks)}) {
        Require(RunWithKeys(h, leaving, [week] { CrossSectionView(std::max(week, 1)); }) == RunEnd::Returned,
                "the cross-section did not end");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(kFirstItemOffset + 2 * kItemSlots * kItemRecordBytes + 100)) return -1;
    test::Headless h;
    platform.onKeyWait = nullptr;  // no page kept at each key wait: the checks read the files
    systemDateState.dateConfirmed = true;
    const std::vector<uint8_t> input(data, data + size);
    const ParsedBudgetFile parsed = ParseBudgetFile(input);
    h.WriteBytes("FUZZ.BGT", input);
    budget.fileName = "FUZZ.BGT";
    RunWithKeys(h, {"x", "x"}, [] { LoadBudget("FUZZ.BGT"); });

    const BudgetFileHeader header = parsed.image.header;
    const std::vector<ItemRecord> held = ImageOfOpenBudget(header).items;
    Require(HeldItemsCameFromFile(held, parsed.image.items), "an item was loaded that the file does not hold");
    Require(held.size() == parsed.image.items.size(), "a sound item of the file was not loaded");

    budget.yearText = (budget.year < 0 ? "" : " ") + std::to_string(budget.year);
    bool hasBasis = false;
    RunWithKeys(h, {"x", "x", test::FKey(5)}, [&] { hasBasis = BudgetBasis(Basis::Show) && BudgetBasis(Basis::GetBasis); });
    if (!hasBasis) return 0;  // the program refuses to open a budget whose year has no calendar
    ShowTheViews(h);

    MarkBudgetChanged();
    budget.state = static_cast<int16_t>(budget.state + kStateSaveWithoutAsking);
    bool saved = false;
    RunWithKeys(h, {"i", "i"}, [&] { saved = SaveBudget(); });
    Require(saved, "the save did not happen");

    const std::vector<uint8_t> written = h.ReadBytes("FUZZ.BGT");
    Require(written.size() == kFirstItemOffset + held.size() * kItemRecordBytes,
            "the saved file is not 120 + 24 x n bytes");
    const ParsedBudgetFile reread = ParseBudgetFile(written);
    Require(reread.skipped == 0 && !reread.truncated, "the saved file reads back damaged");
    Require(SameItems(reread.image.items, ImageOfOpenBudget(header).items),
            "the saved items differ from the items held");
    Require(Sorted(reread.image.items).size() == held.size() && SameItems(Sorted(reread.image.items), Sorted(held)),
            "the save lost or changed items");
    Require(reread.image.header.state == (held.empty() ? kStateSavedEmpty : kStateSavedWithItems),
            "the saved header state does not match its items");

    RunWithKeys(h, {"n", "n"}, [] { ResetBudget(); });
    RunWithKeys(h, {"x", "x"}, [] { LoadBudget("FUZZ.BGT"); });
    Require(SameItems(Sorted(ImageOfOpenBudget(header).items), Sorted(held)),
            "loading the saved file does not give back the items saved");
    return 0;
}
