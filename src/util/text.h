// Text helpers. Inside the program every text is code page 437 bytes; texts written
// in the source as UTF-8 (box characters, character 255 as U+00A0) are turned into
// those bytes by Cp437.
#pragma once

#include <string>
#include <string_view>

namespace zb {

std::string Cp437(std::string_view utf8);
std::string Utf8FromCp437(std::string_view bytes);  // for tests and file names shown outside
std::string UpperCase(std::string_view text);       // a to z only
std::string LowerCase(std::string_view text);       // A to Z only
std::string TrimRight(std::string_view text);       // trailing blanks removed
std::string TrimLeft(std::string_view text);

// Where a text stops being UTF-8: the offset of the first byte that does not belong to
// a well-formed character (an overlong form, a surrogate or a stray continuation byte
// included), or npos when the whole text is UTF-8.
size_t FirstNonUtf8Byte(std::string_view text);

}  // namespace zb
