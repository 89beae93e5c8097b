// The system date as the program sees it: read and shown as mm-dd-yyyy text, written
// on printouts as "DEC 21, 1989", and confirmed or corrected by the user once a run
// (or whenever the configuration asks). Setting the date changes only the date this
// program sees for the rest of the run; the machine's clock is never touched.
#pragma once

#include <string>

namespace zb {

constexpr int kFirstSettableYear = 1980;
constexpr int kLastSettableYear = 2099;

struct SystemDateState {
    bool dateConfirmed = false;  // the user confirmed or set the date during this run
};

extern SystemDateState systemDateState;

std::string SystemDateText();  // mm-dd-yyyy
std::string TodayText();       // "DEC 21, 1989"

// Whether a typed month, day and year make a date the system date may be set to.
bool SettableDate(int month, int day, int year);

// Asks the user to confirm the system date, or to type the correct one. Does nothing
// when the date was already confirmed during this run, unless forced.
void CheckSystemDate(bool force);

}  // namespace zb
