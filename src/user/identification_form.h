// The identification form: shows, and if wanted edits, the working identification of
// the open budget in twelve fields (names, address, zip code, two telephones). The first
// and last names are required; F5 files the form into the stored identification only
// when both are given, F3 withdraws (a new budget's state becomes 0, a filed budget's
// state is kept). The caller saves the screen ("PUT") first; on
// return screen.lastKeyCode tells how the form ended (63 filed, 61 withdrawn, or the
// key of the "Y" that accepted the shown data).
#pragma once

#include <array>
#include <string>

namespace zb {

constexpr int kIdentificationFields = 12;

struct IdentificationFieldSpec {
    const char* label;
    int width;
    int row;
    int column;
    int kind;
    const char* mask;  // UTF-8; empty for none
    bool number;       // held as a number in the record
};

// Fields 1 to 12 (entry 0 unused).
extern const std::array<IdentificationFieldSpec, kIdentificationFields + 1> identificationFields;

struct IdentificationFormState {
    int field = 1;
    bool fileItShown = false;   // " F5:FILE IT   " is offered
    bool withdrawShown = false; // " F3:WITHDRAW  " is shown
    bool noticeShown = false;   // the notice on required names has been triggered
};

extern IdentificationFormState identificationForm;

void IdentificationForm();

// Edits (or, with display, shows) field n of the working identification.
void EditIdentificationField(int n, bool display);

}  // namespace zb
