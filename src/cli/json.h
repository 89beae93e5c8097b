// A small JSON (RFC 8259) reader and the quoting the writers use. The reader keeps each
// value's line, so that a refused item can be named by where it stands in the file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zb {

// A JSON string literal of UTF-8 text, with the required escapes.
std::string JsonString(std::string_view utf8);

struct JsonValue {
    enum class Type { Null, Boolean, Number, String, Array, Object };
    Type type = Type::Null;
    int line = 0;
    bool boolean = false;
    std::string text;  // a string's text, or a number as written
    std::vector<JsonValue> elements;                         // Array
    std::vector<std::pair<std::string, JsonValue>> members;  // Object, in file order

    const JsonValue* Member(std::string_view name) const;  // nullptr when absent
};

// Parses a whole document. False with the line and a message when it is not JSON.
bool ParseJson(std::string_view text, JsonValue& value, int& badLine, std::string& problem);

}  // namespace zb
