#include "calc/paydays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "calc/results.h"
#include "dates/calendar.h"
#include "items/item_rules.h"

namespace zb {
namespace {

ExpenseItem Item(int quantity, int firstWeek, int lastWeek, float cents) {
    ExpenseItem item;
    item.quantity = static_cast<int16_t>(quantity);
    item.firstWeek = static_cast<int16_t>(firstWeek);
    item.lastWeek = static_cast<int16_t>(lastWeek);
    item.amount = cents;
    return item;
}

// A budget as item entry would let it be: every item passes the form's checks.
ComputeInput RandomBudget(std::mt19937& random, int weeks) {
    ComputeInput input;
    input.weeks = weeks;
    auto number = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int count = number(1, 14);
    while (static_cast<int>(input.items[RECUR].size() + input.items[TERM].size()) < count) {
        const int kind = number(0, 2) == 0 ? TERM : RECUR;
        // Mostly household amounts; now and then a refund (a negative amount).
        const float cents = static_cast<float>(number(1, 400000) * (number(0, 15) == 0 ? -1 : 1));
        ExpenseItem item = kind == RECUR ? Item(number(1, weeks), number(1, weeks), 0, cents)
                                         : Item(number(1, 26), number(0, weeks), number(0, weeks), cents);
        const ItemValues values{"ITEM", item.quantity, item.firstWeek, item.lastWeek, item.amount};
        if (!ItemProblem(kind, values).empty()) continue;
        input.items[static_cast<size_t>(kind)].push_back(item);
    }
    return input;
}

PaySchedule RandomSchedule(std::mt19937& random, PayKind kind, int year) {
    auto number = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    PaySchedule schedule;
    schedule.kind = kind;
    schedule.firstPayday = CivilFromDays(DaysFromCivil(year, 1, 1) + number(-400, 400));
    schedule.firstDay = number(1, 30);
    schedule.secondDay = number(schedule.firstDay + 1, 31);
    return schedule;
}

struct Planned {
    ComputeInput input;
    ComputeResult result;
    BudgetResults results;
    PaydayPlan plan;
};

Planned Plan(const ComputeInput& input, const PaySchedule& schedule, int year) {
    Planned planned{input, ComputeZeroBase(input), {}, {}};
    planned.results = ResultsOf(input, planned.result, year);
    planned.plan = PlanByPaydays(input, planned.result, planned.results, schedule, PaydaysOfYear(schedule, year, input.weeks));
    return planned;
}

std::string Described(const Planned& p) {
    std::string text = PayScheduleText(p.plan.schedule) + ", " + std::to_string(p.input.weeks) + " weeks:";
    for (int kind = RECUR; kind <= TERM; ++kind) {
        for (const ExpenseItem& i : p.input.items[static_cast<size_t>(kind)]) {
            text += std::string(kind == RECUR ? " R(" : " T(") + std::to_string(i.quantity) + "," +
                    std::to_string(i.firstWeek) + "," + std::to_string(i.lastWeek) + "," +
                    std::to_string(static_cast<long>(i.amount)) + ")";
        }
    }
    return text;
}

// The properties, each over the same few thousand random budgets and every kind of
// schedule.
using Property = void (*)(const Planned&);

void IncomeOnlyOnPaydays(const Planned& p) {
    std::vector<int64_t> byWeek(kWeekRows, 0);
    std::vector<bool> payday(kWeekRows, false);
    for (const PaydayRow& row : p.plan.paydays) {
        byWeek[static_cast<size_t>(row.payday.week)] += row.setAside;
        payday[static_cast<size_t>(row.payday.week)] = true;
    }
    for (int w = 1; w <= p.plan.weeks; ++w) {
        const PaydayWeek& week = p.plan.weekTable[static_cast<size_t>(w)];
        ASSERT_EQ(week.income, byWeek[static_cast<size_t>(w)]) << "week " << w;
        if (!payday[static_cast<size_t>(w)]) {
            ASSERT_EQ(week.income, 0) << "week " << w;
        }
        ASSERT_EQ(week.endBalance, week.beginBalance - week.expenses + week.income) << "week " << w;
        if (w > 1) {
            ASSERT_EQ(week.beginBalance, p.plan.weekTable[static_cast<size_t>(w - 1)].endBalance);
        }
    }
}

void EveryPaymentCoveredAndTheLowestZero(const Planned& p) {
    int64_t lowest = p.plan.weekTable[1].endBalance;
    for (int w = 1; w <= p.plan.weeks; ++w) lowest = std::min(lowest, p.plan.weekTable[static_cast<size_t>(w)].endBalance);
    ASSERT_EQ(lowest, 0);
}

void RecurringSetAsideCoversItsYear(const Planned& p) {
    const auto& items = p.input.items[RECUR];
    ASSERT_EQ(p.plan.recurringSetAside.size(), items.size());
    const int64_t count = static_cast<int64_t>(p.plan.paydays.size());
    std::vector<int> rows;
    for (size_t i = 0; i < items.size(); ++i) {
        ASSERT_TRUE(ItemPaymentWeeks(RECUR, items[i], p.input.weeks, rows));
        const int64_t year = RoundedCents(items[i].amount) * static_cast<int64_t>(rows.size());
        const int64_t setAside = p.plan.recurringSetAside[i] * count;
        // The same amount at every payday, rounded up: never short, less than a cent a
        // payday over.
        ASSERT_GE(setAside, year);
        ASSERT_LT(setAside, year + count);
    }
}

// The figures every view and output shows for the week table (the results value).
void WeeklyIsTheWeekTable(const Planned& p) {
    ASSERT_EQ(p.plan.paydays.size(), static_cast<size_t>(p.input.weeks));
    ASSERT_EQ(p.plan.bringForward, p.results.bringForward);
    ASSERT_EQ(p.plan.carryForward, p.results.carryForward);
    for (int w = 1; w <= p.input.weeks; ++w) {
        const WeekResult& shown = p.results.Week(w);
        const PaydayWeek& week = p.plan.weekTable[static_cast<size_t>(w)];
        ASSERT_EQ(week.beginBalance, shown.beginCents) << w;
        ASSERT_EQ(week.expenses, shown.expensesCents) << w;
        ASSERT_EQ(week.income, shown.rateCents) << w;
        ASSERT_EQ(week.endBalance, shown.endCents) << w;
        ASSERT_EQ(p.plan.paydays[static_cast<size_t>(w - 1)].payday.week, w);
        ASSERT_EQ(p.plan.paydays[static_cast<size_t>(w - 1)].setAside, week.income);
    }
}

void TheYearAddsUp(const Planned& p) {
    int64_t setAside = 0, paid = 0;
    for (const PaydayRow& row : p.plan.paydays) setAside += row.setAside;
    for (int w = 1; w <= p.plan.weeks; ++w) paid += RoundedCents(p.result.weekTable[static_cast<size_t>(w)].expenses);
    ASSERT_EQ(setAside + p.plan.bringForward, paid + p.plan.carryForward);
}

void CatchingUpFromThePlansOwnBalanceChangesNothing(const Planned& p) {
    for (int week = 1; week <= p.plan.weeks; week += 5) {
        CatchUp catchUp;
        ASSERT_TRUE(CatchUpFrom(p.plan, week, p.plan.weekTable[static_cast<size_t>(week)].endBalance, catchUp));
        ASSERT_EQ(catchUp.change, 0) << "week " << week;
        ASSERT_EQ(catchUp.nextChange, 0) << "week " << week;
        ASSERT_EQ(catchUp.missing, 0) << "week " << week;
        for (int w = week + 1; w <= p.plan.weeks; ++w) {
            ASSERT_EQ(catchUp.endBalance[static_cast<size_t>(w - week - 1)], p.plan.weekTable[static_cast<size_t>(w)].endBalance);
        }
    }
}

// Behind or ahead: the balances from then on stay at or above zero, the last at or
// above the carry forward, and the tightest is met to the cent.
void CatchingUpMeetsTheTightestExactly(const Planned& p) {
    const int week = std::max(1, p.plan.weeks / 3);
    for (int64_t off : {-250000, -1, 37, 90000}) {
        CatchUp c;
        ASSERT_TRUE(CatchUpFrom(p.plan, week, p.plan.weekTable[static_cast<size_t>(week)].endBalance + off, c));
        if (c.remainingPaydays == 0) continue;
        int64_t tightest = c.endBalance.back() - p.plan.carryForward;
        bool paydaySeen = false;
        for (int w = week + 1; w <= p.plan.weeks; ++w) {
            const int64_t balance = c.endBalance[static_cast<size_t>(w - week - 1)];
            ASSERT_GE(balance, 0) << "week " << w << " off " << off;
            for (const PaydayRow& row : p.plan.paydays) paydaySeen = paydaySeen || row.payday.week == w;
            if (paydaySeen) tightest = std::min(tightest, balance);
        }
        ASSERT_EQ(tightest, 0) << "off " << off;
        ASSERT_GE(c.change, c.nextChange);
        ASSERT_LT(c.change - c.nextChange, c.remainingPaydays);
        if (off > 0) {
            ASSERT_EQ(c.missing, 0);
        }
    }
}

TEST(PlanByPaydays, PropertiesHoldOverRandomBudgetsAndEverySchedule) {
    const struct {
        const char* name;
        Property property;
        bool weeklyToo;
    } properties[] = {
        {"income only on paydays", IncomeOnlyOnPaydays, false},
        {"every payment covered, the lowest balance zero", EveryPaymentCoveredAndTheLowestZero, false},
        {"each recurring item's set-aside", RecurringSetAsideCoversItsYear, false},
        {"the year adds up", TheYearAddsUp, false},
        {"catching up from the plan's balance", CatchingUpFromThePlansOwnBalanceChangesNothing, true},
        {"catching up meets the tightest exactly", CatchingUpMeetsTheTightestExactly, false},
    };
    std::mt19937 random(20270103);
    for (int trial = 0; trial < 3000; ++trial) {
        const int year = std::uniform_int_distribution<int>(1985, 2045)(random);
        const ComputeInput input = RandomBudget(random, BasisOfYear(year).weeks);
        for (PayKind kind : {PayKind::Weekly, PayKind::Biweekly, PayKind::Semimonthly, PayKind::Monthly}) {
            const Planned planned = Plan(input, RandomSchedule(random, kind, year), year);
            if (kind == PayKind::Weekly) {
                WeeklyIsTheWeekTable(planned);
                ASSERT_FALSE(HasFatalFailure()) << "weekly is the week table: " << Described(planned);
            }
            for (const auto& p : properties) {
                if (kind == PayKind::Weekly && !p.weeklyToo) continue;
                p.property(planned);
                ASSERT_FALSE(HasFatalFailure()) << p.name << ": " << Described(planned);
            }
        }
    }
}

// The rule of the figures on one budget that can be worked by hand: $100.00 twelve times
// a year from week 3 (52 weeks, 2027) is $1,200.00 over 26 paydays, $46.1538... each,
// set aside as $46.16; the 26 paydays set aside $1,200.16, 16 cents over the year.
TEST(PlanByPaydays, ARecurringItemSetsAsideTheSameWholeCentsEveryPayday) {
    ComputeInput input;
    input.weeks = 52;
    input.items[RECUR].push_back(Item(12, 3, 0, 10000.0f));
    PaySchedule schedule;
    std::string problem;
    ASSERT_TRUE(ParsePaySchedule("biweekly:2027-01-08", schedule, problem));
    const Planned p = Plan(input, schedule, 2027);
    ASSERT_EQ(p.plan.paydays.size(), 26u);
    for (const PaydayRow& row : p.plan.paydays) EXPECT_EQ(row.setAside, 4616);
    // Paydays in weeks 1, 3, 5, ...; payments in weeks 3, 7, 11, 16, ...: the year is
    // lowest after the payment of week 24, 12 paydays ($553.92) against 6 payments
    // ($600.00), so $46.08 is brought forward.
    EXPECT_EQ(p.plan.bringForward, 4608);
    EXPECT_EQ(p.plan.weekTable[24].endBalance, 0);
    EXPECT_EQ(p.plan.carryForward, 4608 + 16);
}

// A term item's savings move to the payday of their week or the last one before it:
// $300.00 in weeks 10 and 20 is saved for at $30.00 a week in weeks 1 to 20; paid on
// the 3rd of each month (2027: weeks 1, 5, 9, 13, 18, 22), the paydays save 4, 4, 4, 5
// and 3 weeks of it.
TEST(PlanByPaydays, TermSavingsGoToThePaydayOfTheirWeekOrTheOneBefore) {
    ComputeInput input;
    input.weeks = 52;
    input.items[TERM].push_back(Item(2, 10, 20, 30000.0f));
    PaySchedule schedule;
    std::string problem;
    ASSERT_TRUE(ParsePaySchedule("monthly:3", schedule, problem));
    const Planned p = Plan(input, schedule, 2027);
    const std::vector<int> weeks = {1, 5, 9, 13, 18, 22};
    const std::vector<int64_t> setAside = {12000, 12000, 12000, 15000, 9000, 0};
    ASSERT_EQ(p.plan.paydays.size(), 12u);
    for (size_t k = 0; k < weeks.size(); ++k) {
        EXPECT_EQ(p.plan.paydays[k].payday.week, weeks[k]);
        EXPECT_EQ(p.plan.paydays[k].setAside, setAside[k]) << "week " << weeks[k];
    }
    EXPECT_EQ(p.plan.bringForward, 0);
    EXPECT_EQ(p.plan.weekTable[10].endBalance, 6000);
    EXPECT_EQ(p.plan.weekTable[20].endBalance, 0);
    EXPECT_EQ(p.plan.carryForward, 0);
}

// $2,600.00 paid once, in week 52, from 26 paydays (odd weeks): $100.00 each. Behind
// by $100.00 at the end of week 20, the 16 paydays left set aside $6.25 more each.
// Short of money at the end of week 21, the next payday is two weeks away: what is
// missing is said first, and the change, rounded up to the cent, gives back its
// left-over cents at the next payday.
TEST(PlanByPaydays, CatchingUpSpreadsWhatIsMissingOverTheRemainingPaydays) {
    ComputeInput input;
    input.weeks = 52;
    input.items[RECUR].push_back(Item(1, 52, 0, 260000.0f));
    PaySchedule schedule;
    std::string problem;
    ASSERT_TRUE(ParsePaySchedule("biweekly:2027-01-03", schedule, problem));
    const Planned p = Plan(input, schedule, 2027);
    ASSERT_EQ(p.plan.bringForward, 0);
    ASSERT_EQ(p.plan.weekTable[20].endBalance, 100000);
    CatchUp c;
    ASSERT_TRUE(CatchUpFrom(p.plan, 20, 90000, c));
    EXPECT_EQ(c.remainingPaydays, 16);
    EXPECT_EQ(c.change, 625);
    EXPECT_EQ(c.nextChange, 625);
    EXPECT_EQ(c.missing, 0);
    EXPECT_EQ(c.endBalance.back(), 0);

    ASSERT_TRUE(CatchUpFrom(p.plan, 21, -3000, c));
    EXPECT_EQ(c.missing, 3000);
    EXPECT_EQ(c.missingWeek, 22);
    EXPECT_EQ(c.remainingPaydays, 15);
    // $1,100.00 to find over 15 paydays: $73.34 each (rounded up), 10 cents over, given
    // back at the next payday.
    EXPECT_EQ(c.change, 7334);
    EXPECT_EQ(c.nextChange, 7324);
    EXPECT_EQ(c.endBalance.back(), 0);

    ASSERT_TRUE(CatchUpFrom(p.plan, 20, 130000, c));
    EXPECT_EQ(c.change, -1875) << "ahead: $300.00 less over 16 paydays";
    EXPECT_FALSE(CatchUpFrom(p.plan, 53, 0, c));
}

}  // namespace
}  // namespace zb
