#include "user/identification.h"

#include <vector>

#include "model/model.h"
#include "util/bytes.h"

namespace zb {

IdentificationState identification;

const std::string_view kIdentificationMarker = "ZB-OWNER-ID";

std::array<uint8_t, kIdentificationLength> PackIdentification(const Identification& id) {
    std::vector<uint8_t> bytes(kIdentificationLength, ' ');
    PutText(bytes, 0, 12, id.lastName);
    PutText(bytes, 12, 12, id.firstName);
    PutText(bytes, 24, 18, id.city);
    PutInt32(bytes, 42, id.zipBase);
    PutInt16(bytes, 46, id.zipDash);
    PutText(bytes, 48, 22, id.streetAddress);
    PutText(bytes, 70, 2, id.stateCode);
    PutInt16(bytes, 72, id.dayAreaCode);
    PutInt32(bytes, 74, id.dayPhone);
    PutInt16(bytes, 78, id.otherAreaCode);
    PutInt32(bytes, 80, id.otherPhone);
    PutText(bytes, 84, 1, id.middleInitial);
    PutText(bytes, 85, 11, id.marker);
    std::array<uint8_t, kIdentificationLength> packed{};
    for (size_t i = 0; i < packed.size(); ++i) packed[i] = bytes[i];
    return packed;
}

Identification UnpackIdentification(const uint8_t* bytes, size_t size) {
    // Bytes beyond `size` read as blanks in texts and as zeros in numbers.
    std::vector<uint8_t> all(kIdentificationLength, ' ');
    for (size_t i = 0; i < size && i < all.size(); ++i) all[i] = bytes[i];
    const uint8_t* b = all.data();
    const size_t n = all.size();
    auto number32 = [&](size_t at, size_t width) { return at + width <= size ? GetInt32(b, n, at) : 0; };
    auto number16 = [&](size_t at) { return at + 2 <= size ? GetInt16(b, n, at) : int16_t{0}; };
    Identification id;
    id.lastName = GetText(b, n, 0, 12);
    id.firstName = GetText(b, n, 12, 12);
    id.city = GetText(b, n, 24, 18);
    id.zipBase = number32(42, 4);
    id.zipDash = number16(46);
    id.streetAddress = GetText(b, n, 48, 22);
    id.stateCode = GetText(b, n, 70, 2);
    id.dayAreaCode = number16(72);
    id.dayPhone = number32(74, 4);
    id.otherAreaCode = number16(78);
    id.otherPhone = number32(80, 4);
    id.middleInitial = GetText(b, n, 84, 1);
    id.marker = GetText(b, n, 85, 11);
    return id;
}

void ClearIdentification(Identification& id) { id = Identification{}; }

Identification StoredIdentification() {
    const std::string& bytes = budget.identification;
    return UnpackIdentification(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void StoreIdentification(const Identification& id) {
    auto packed = PackIdentification(id);
    budget.identification.assign(packed.begin(), packed.end());
}

}  // namespace zb
