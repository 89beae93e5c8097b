#include "print/layout.h"

#include "calc/results.h"
#include "model/model.h"
#include "dates/basis.h"
#include "print/print_job.h"
#include "util/format.h"
#include "util/text.h"

namespace zb {

std::string Blanks(int count) { return std::string(static_cast<size_t>(count > 0 ? count : 0), ' '); }

std::string RightAligned(std::string_view text, int width) {
    return Blanks(width - static_cast<int>(text.size())) + std::string(text);
}

std::string LeftAligned(std::string_view text, int width) {
    return std::string(text) + Blanks(width - static_cast<int>(text.size()));
}

std::string Digits(int64_t number) { return std::to_string(number); }

std::string AmountText(double cents) { return WideMoneyText(RoundedCents(cents)); }

std::string Amount(double cents, int width) { return RightAligned(AmountText(cents), width); }

std::string YearDigits() { return TrimLeft(budget.yearText); }

std::string WeekLabel(int week) { return WeekLabelOf(week); }

std::string PrintableField(std::string& field) {
    const size_t width = field.size();
    std::string trimmed = field;
    std::string printable = PrintableText(trimmed);
    trimmed.resize(width, ' ');
    field = trimmed;
    return printable;
}

std::string LineEnd() { return printJob.cr + printJob.lf; }

}  // namespace zb
