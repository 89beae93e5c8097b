// The identification of a budget's owner: name, street address, city, state, zip code
// and two telephone numbers, 96 bytes in the budget file. Two copies are held: the
// stored identification (what the budget file holds) and the working identification
// (what the identification form edits and files into the stored one with F5). The form
// itself is in user/identification_form.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/model.h"

namespace zb {


// Text fields hold exactly their width in code page 437 characters, blank-padded;
// a number 0 means the value is not given.
struct Identification {
    std::string lastName = std::string(12, ' ');       // offset 0
    std::string firstName = std::string(12, ' ');      // 12
    std::string city = std::string(18, ' ');           // 24
    int32_t zipBase = 0;                               // 42
    int16_t zipDash = 0;                               // 46
    std::string streetAddress = std::string(22, ' ');  // 48
    std::string stateCode = std::string(2, ' ');       // 70
    int16_t dayAreaCode = 0;                           // 72
    int32_t dayPhone = 0;                              // 74
    int16_t otherAreaCode = 0;                         // 78
    int32_t otherPhone = 0;                            // 80
    std::string middleInitial = std::string(1, ' ');   // 84
    std::string marker = std::string(11, ' ');         // 85: written when the form is used
};

// The working identification: what the form edits. The stored identification is the
// open budget's own 96 bytes (budget.identification of model/model.h), read and written
// through StoredIdentification and StoreIdentification.
struct IdentificationState {
    Identification working;
};

extern IdentificationState identification;

Identification StoredIdentification();
void StoreIdentification(const Identification& id);

// The eleven-character marker written into an identification the form has handled.
extern const std::string_view kIdentificationMarker;

// The 96 bytes of the budget file, little-endian, packed field by field.
std::array<uint8_t, kIdentificationLength> PackIdentification(const Identification& id);
// Reads as many of the 96 bytes as `size` gives; the rest read as blanks and zeros.
Identification UnpackIdentification(const uint8_t* bytes, size_t size);

// Text fields blank, numbers 0.
void ClearIdentification(Identification& id);

}  // namespace zb
