#pragma once
// JSON for kvctl, read and written by nlohmann-json: a string written, and a
// file of units (an array of flat objects) read with the line each value
// stands on, so a bad row can be named.
#include <string>
#include <vector>

namespace kvcli {

struct JsonMember;

struct JsonValue {
    enum Type { NUL, BOOL, NUMBER, STRING, ARRAY, OBJECT };
    Type type = NUL;
    bool boolean = false;
    std::string text;  // a string's bytes (UTF-8), or a number as written
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;  // in the order written
    int line = 0;                     // the line it starts on (a string or number: stands on)
};

struct JsonMember {
    std::string name;
    JsonValue value;
};

// The whole text must be one value, in UTF-8. False with "line L, column
// C: reason". Nesting is limited, so hostile input cannot take much memory.
bool ParseJson(const std::string& text, JsonValue& out, std::string& error);

// text as a JSON string, quotes included: UTF-8 passed through, control
// characters escaped, each byte that is not UTF-8 written as U+FFFD.
std::string JsonString(const std::string& text);

}  // namespace kvcli
