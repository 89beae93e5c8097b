// A small JSON (RFC 8259) reader and the quoting the writers use. The reader keeps each
// value's line, so that a refused item can be named by where it stands in the file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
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
    // Object: member i is named memberNames[i], in file order. (Two lists, as a list may
    // hold the value type while it is being declared and a pair may not.)
    std::vector<std::string> memberNames;
    std::vector<JsonValue> memberValues;

    const JsonValue* Member(std::string_view name) const;  // nullptr when absent
};

// Parses a whole document. False with the line and a message when it is not JSON.
bool ParseJson(std::string_view text, JsonValue& value, int& badLine, std::string& problem);

}  // namespace zb
