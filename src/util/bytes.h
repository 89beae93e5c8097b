// Packing of the files' fixed-width records: little-endian integers, IEEE single
// precision money and blank-padded code page 437 text, one byte at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

// Little-endian fields in a byte buffer, packed one byte at a time. Reads past the
// end of the buffer give zero bytes (texts: blanks); writes grow the buffer.
void PutByte(std::vector<uint8_t>& bytes, size_t at, uint8_t value);
void PutInt16(std::vector<uint8_t>& bytes, size_t at, int16_t value);
void PutInt32(std::vector<uint8_t>& bytes, size_t at, int32_t value);
void PutFloat(std::vector<uint8_t>& bytes, size_t at, float value);
void PutText(std::vector<uint8_t>& bytes, size_t at, size_t width, std::string_view text);
int16_t GetInt16(const uint8_t* bytes, size_t size, size_t at);
int32_t GetInt32(const uint8_t* bytes, size_t size, size_t at);
float GetFloat(const uint8_t* bytes, size_t size, size_t at);
std::string GetText(const uint8_t* bytes, size_t size, size_t at, size_t width);

}  // namespace zb
