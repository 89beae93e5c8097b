#include "util/bytes.h"

#include <bit>

namespace zb {

namespace {

void EnsureSize(std::vector<uint8_t>& bytes, size_t size) {
    if (bytes.size() < size) bytes.resize(size, 0);
}

uint8_t ByteAt(const uint8_t* bytes, size_t size, size_t at) { return at < size ? bytes[at] : 0; }

}  // namespace

void PutByte(std::vector<uint8_t>& bytes, size_t at, uint8_t value) {
    EnsureSize(bytes, at + 1);
    bytes[at] = value;
}

void PutInt16(std::vector<uint8_t>& bytes, size_t at, int16_t value) {
    EnsureSize(bytes, at + 2);
    auto bits = static_cast<uint16_t>(value);
    bytes[at] = static_cast<uint8_t>(bits & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>(bits >> 8);
}

void PutInt32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    EnsureSize(bytes, at + 4);
    auto bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>((bits >> (8 * i)) & 0xFF);
}

void PutFloat(std::vector<uint8_t>& bytes, size_t at, float value) {
    PutInt32(bytes, at, static_cast<int32_t>(std::bit_cast<uint32_t>(value)));
}

void PutText(std::vector<uint8_t>& bytes, size_t at, size_t width, std::string_view text) {
    EnsureSize(bytes, at + width);
    for (size_t i = 0; i < width; ++i) {
        bytes[at + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : static_cast<uint8_t>(' ');
    }
}

int16_t GetInt16(const uint8_t* bytes, size_t size, size_t at) {
    auto bits = static_cast<uint16_t>(ByteAt(bytes, size, at) | (ByteAt(bytes, size, at + 1) << 8));
    return static_cast<int16_t>(bits);
}

int32_t GetInt32(const uint8_t* bytes, size_t size, size_t at) {
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(ByteAt(bytes, size, at + i)) << (8 * i);
    return static_cast<int32_t>(bits);
}

float GetFloat(const uint8_t* bytes, size_t size, size_t at) {
    return std::bit_cast<float>(static_cast<uint32_t>(GetInt32(bytes, size, at)));
}

std::string GetText(const uint8_t* bytes, size_t size, size_t at, size_t width) {
    std::string text(width, ' ');
    for (size_t i = 0; i < width; ++i) {
        if (at + i < size) text[i] = static_cast<char>(bytes[at + i]);
    }
    return text;
}

}  // namespace zb
