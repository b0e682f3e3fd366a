#include "cli/Json.h"

#include <cstddef>
#include <iterator>
#include <nlohmann/json.hpp>

#include "cli/Translate.h"

namespace kvcli {

namespace {

using Json = nlohmann::json;

constexpr int MAX_DEPTH = 32;

// The text's bytes, counting how many the parser has taken, so that each
// event knows where in the text it stands.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* at, size_t* taken) : m_at(at), m_taken(taken) {}
    reference operator*() const { return *m_at; }
    CountingIterator& operator++() {
        ++m_at;
        ++*m_taken;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& o) const { return m_at == o.m_at; }
    bool operator!=(const CountingIterator& o) const { return m_at != o.m_at; }

private:
    const char* m_at;
    size_t* m_taken;
};

// Builds the JsonValue tree from the parser's events.
class Builder {
public:
    Builder(const std::string& text, const size_t& taken) : m_text(text), m_taken(taken) {}

    bool null() { return Add(JsonValue{}); }
    bool boolean(bool b) {
        JsonValue v;
        v.type = JsonValue::BOOL;
        v.boolean = b;
        return Add(std::move(v));
    }
    bool number_integer(Json::number_integer_t n) { return Number(std::to_string(n)); }
    bool number_unsigned(Json::number_unsigned_t n) { return Number(std::to_string(n)); }
    bool number_float(Json::number_float_t, const Json::string_t& written) {
        return Number(written);
    }
    bool string(Json::string_t& s) {
        JsonValue v;
        v.type = JsonValue::STRING;
        v.text = std::move(s);
        return Add(std::move(v));
    }
    bool binary(Json::binary_t&) { return Fail(Tr("binary data")); }
    bool start_object(std::size_t) { return Open(JsonValue::OBJECT); }
    bool key(Json::string_t& k) {
        m_key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(JsonValue::ARRAY); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) {
        // The library's reason, without the place (ours is told apart) and
        // without the bytes last read, which may be anything.
        std::string why = e.what();
        if (const size_t at = why.find("column "); at != std::string::npos) {
            const size_t colon = why.find(": ", at);
            if (colon != std::string::npos) why = why.substr(colon + 2);
        }
        if (const size_t last = why.find("; last read: "); last != std::string::npos) {
            const size_t expected = why.find("; expected ", last);
            why.erase(last, expected == std::string::npos ? std::string::npos : expected - last);
        }
        m_error = Where(byte == 0 ? 0 : byte - 1) + ": " + why;
        return false;
    }

    JsonValue& root() { return m_root; }
    const std::string& error() const { return m_error; }

private:
    // "line L, column C" of the byte at index at (the end of the text past it).
    std::string Where(size_t at) {
        if (at > m_text.size()) at = m_text.size();
        const int line = LineOf(at);
        const size_t lineStart = at == 0 ? 0 : m_text.rfind('\n', at - 1);
        const size_t column = lineStart == std::string::npos || at == 0 ? at + 1 : at - lineStart;
        return Tr("line {line}, column {column}",
                  {{"line", std::to_string(line)}, {"column", std::to_string(column)}});
    }

    // The line of the byte at index at; the parser only moves forward, so the
    // count goes on from the last one.
    int LineOf(size_t at) {
        if (at < m_counted) {
            m_counted = 0;
            m_line = 1;
        }
        for (; m_counted < at && m_counted < m_text.size(); ++m_counted)
            if (m_text[m_counted] == '\n') ++m_line;
        return m_line;
    }

    // The value just read ended at the last byte taken (or, for a number,
    // one byte before it): its line.
    int Here() { return LineOf(m_taken == 0 ? 0 : m_taken - 1); }

    bool Fail(const std::string& why) {
        m_error = Where(m_taken == 0 ? 0 : m_taken - 1) + ": " + why;
        return false;
    }

    bool Number(const std::string& written) {
        JsonValue v;
        v.type = JsonValue::NUMBER;
        v.text = written;
        return Add(std::move(v));
    }

    bool Add(JsonValue v) {
        v.line = Here();
        Place(std::move(v));
        return true;
    }

    JsonValue* Place(JsonValue v) {
        if (m_open.empty()) {
            m_root = std::move(v);
            return &m_root;
        }
        JsonValue& parent = *m_open.back();
        if (parent.type == JsonValue::ARRAY) {
            parent.items.push_back(std::move(v));
            return &parent.items.back();
        }
        parent.members.push_back({std::move(m_key), std::move(v)});
        return &parent.members.back().value;
    }

    // An open object or array stays the last of its parent's until it
    // closes, so the pointer to it holds.
    bool Open(JsonValue::Type type) {
        if (int(m_open.size()) >= MAX_DEPTH) return Fail(Tr("nested too deeply"));
        JsonValue v;
        v.type = type;
        v.line = Here();
        m_open.push_back(Place(std::move(v)));
        return true;
    }

    bool Close() {
        m_open.pop_back();
        return true;
    }

    const std::string& m_text;
    const size_t& m_taken;
    JsonValue m_root;
    std::vector<JsonValue*> m_open;
    std::string m_key;
    std::string m_error;
    size_t m_counted = 0;
    int m_line = 1;
};

}  // namespace

bool ParseJson(const std::string& text, JsonValue& out, std::string& error) {
    size_t taken = 0;
    Builder builder(text, taken);
    const CountingIterator begin(text.data(), &taken), end(text.data() + text.size(), &taken);
    if (!Json::sax_parse(begin, end, &builder)) {
        error = builder.error().empty() ? Tr("not JSON") : builder.error();
        return false;
    }
    out = std::move(builder.root());
    return true;
}

std::string JsonString(const std::string& text) {
    // UTF-8 as it is; control characters escaped; a byte that is not UTF-8
    // becomes U+FFFD rather than a character it never was.
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace kvcli
