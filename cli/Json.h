#pragma once
// Just enough JSON for kvctl: write a string, and read a file of units (an
// array of flat objects) with the line each value starts on, so a bad row
// can be named.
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
    int line = 0;
};

struct JsonMember {
    std::string name;
    JsonValue value;
};

// The whole text must be one value. False with "line N: reason". Nesting is
// limited, so hostile input cannot exhaust the stack.
bool ParseJson(const std::string& text, JsonValue& out, std::string& error);

// text as a JSON string, quotes included; bytes below 0x20 and above 0x7E as
// \u00XX, so any byte is written as the character of that code.
std::string JsonString(const std::string& text);

}  // namespace kvcli
