// The identification form: shows, and if wanted edits, the working identification of
// the open budget in twelve fields (names, address, zip code, two telephones). The first
// and last names are required; F5 files the form into the stored identification only
// when both are given, F3 withdraws (a new budget's state becomes 0, a filed budget's
// state is kept). The caller saves the screen ("PUT") first; the form returns how it
// ended.
#pragma once

#include <array>
#include <string>

#include "edit/editor.h"

namespace zb {

constexpr int kIdentificationFields = 12;

struct IdentificationFieldLayout {
    const char* label;
    int width;
    int row;
    int column;
    int kind;
    const char* mask;  // UTF-8; empty for none
    bool number;       // held as a number in the record
};

// Fields 1 to 12 (entry 0 unused).
extern const std::array<IdentificationFieldLayout, kIdentificationFields + 1> identificationFields;

// Filed with F5, withdrawn with F3, or the data shown accepted with "Y".
enum class IdentificationEnd { Filed, Withdrawn, Accepted };
IdentificationEnd IdentificationForm();

// Edits (or, with display, shows) field n of the working identification.
FieldEdit EditIdentificationField(int n, bool display);

}  // namespace zb
