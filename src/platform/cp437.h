// The code page 437 character table: every byte's Unicode glyph, the reverse mapping
// used to turn texts written as UTF-8 into bytes, and a plain-ASCII stand-in for
// terminals whose locale is not UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace zb {

char32_t Cp437ToUnicode(uint8_t byte);
int UnicodeToCp437(char32_t codePoint);  // -1 when the code page has no such glyph
char AsciiFallback(uint8_t byte);
// Appends a code point of the Basic Multilingual Plane (every glyph of the table) as UTF-8.
void AppendUtf8(std::string& text, char32_t codePoint);

}  // namespace zb
