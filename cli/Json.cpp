#include "cli/Json.h"

#include <cstdio>

namespace kvcli {

namespace {

constexpr int MAX_DEPTH = 32;

class Parser {
public:
    explicit Parser(const std::string& text) : m_text(text) {}

    bool Document(JsonValue& out, std::string& error) {
        Blanks();
        if (!Value(out, 0)) {
            error = "line " + std::to_string(m_line) + ": " + m_error;
            return false;
        }
        Blanks();
        if (m_pos != m_text.size()) {
            error = "line " + std::to_string(m_line) + ": more after the end of the JSON value";
            return false;
        }
        return true;
    }

private:
    bool Fail(const std::string& why) {
        m_error = why;
        return false;
    }

    void Blanks() {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '\n') ++m_line;
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
            ++m_pos;
        }
    }

    bool Literal(const char* word) {
        const std::string w(word);
        if (m_text.compare(m_pos, w.size(), w) != 0) return Fail("not a JSON value");
        m_pos += w.size();
        return true;
    }

    bool Value(JsonValue& v, int depth) {
        if (depth > MAX_DEPTH) return Fail("nested too deeply");
        if (m_pos >= m_text.size()) return Fail("the JSON ends too early");
        v = JsonValue{};
        v.line = m_line;
        const char c = m_text[m_pos];
        if (c == '{') return Object(v, depth);
        if (c == '[') return Array(v, depth);
        if (c == '"') {
            v.type = JsonValue::STRING;
            return String(v.text);
        }
        if (c == 't' || c == 'f') {
            v.type = JsonValue::BOOL;
            v.boolean = c == 't';
            return Literal(c == 't' ? "true" : "false");
        }
        if (c == 'n') return Literal("null");
        if (c == '-' || (c >= '0' && c <= '9')) {
            v.type = JsonValue::NUMBER;
            return Number(v.text);
        }
        return Fail("not a JSON value");
    }

    bool Number(std::string& out) {
        const size_t start = m_pos;
        if (m_text[m_pos] == '-') ++m_pos;
        auto digits = [&] {
            const size_t from = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') ++m_pos;
            return m_pos > from;
        };
        if (!digits()) return Fail("a malformed number");
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            if (!digits()) return Fail("a malformed number");
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-')) ++m_pos;
            if (!digits()) return Fail("a malformed number");
        }
        out = m_text.substr(start, m_pos - start);
        return true;
    }

    static void PutUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    bool Hex4(unsigned& v) {
        if (m_pos + 4 > m_text.size()) return Fail("a malformed \\u escape");
        v = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = m_text[m_pos++];
            v <<= 4;
            if (h >= '0' && h <= '9')
                v |= unsigned(h - '0');
            else if (h >= 'a' && h <= 'f')
                v |= unsigned(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                v |= unsigned(h - 'A' + 10);
            else
                return Fail("a malformed \\u escape");
        }
        return true;
    }

    bool String(std::string& out) {
        ++m_pos;  // the opening quote
        out.clear();
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '"') return true;
            if (c == '\n' || uint8_t(c) < 0x20) return Fail("a control character inside a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size()) break;
            const char e = m_text[m_pos++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned cp;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xD800 && cp < 0xDC00) {
                        unsigned low;
                        if (m_text.compare(m_pos, 2, "\\u") != 0) return Fail("a lone surrogate");
                        m_pos += 2;
                        if (!Hex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF) return Fail("a lone surrogate");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return Fail("a lone surrogate");
                    }
                    PutUtf8(out, cp);
                    break;
                }
                default:
                    return Fail("an unknown escape in a string");
            }
        }
        return Fail("a string that does not end");
    }

    bool Array(JsonValue& v, int depth) {
        v.type = JsonValue::ARRAY;
        ++m_pos;
        Blanks();
        if (m_pos < m_text.size() && m_text[m_pos] == ']') {
            ++m_pos;
            return true;
        }
        for (;;) {
            Blanks();
            JsonValue item;
            if (!Value(item, depth + 1)) return false;
            v.items.push_back(std::move(item));
            Blanks();
            if (m_pos >= m_text.size()) return Fail("an array that does not end");
            const char c = m_text[m_pos++];
            if (c == ']') return true;
            if (c != ',') return Fail("',' or ']' expected in an array");
        }
    }

    bool Object(JsonValue& v, int depth) {
        v.type = JsonValue::OBJECT;
        ++m_pos;
        Blanks();
        if (m_pos < m_text.size() && m_text[m_pos] == '}') {
            ++m_pos;
            return true;
        }
        for (;;) {
            Blanks();
            if (m_pos >= m_text.size() || m_text[m_pos] != '"')
                return Fail("a field name expected");
            std::string key;
            if (!String(key)) return false;
            Blanks();
            if (m_pos >= m_text.size() || m_text[m_pos] != ':') return Fail("':' expected");
            ++m_pos;
            Blanks();
            JsonValue value;
            if (!Value(value, depth + 1)) return false;
            v.members.push_back({std::move(key), std::move(value)});
            Blanks();
            if (m_pos >= m_text.size()) return Fail("an object that does not end");
            const char c = m_text[m_pos++];
            if (c == '}') return true;
            if (c != ',') return Fail("',' or '}' expected in an object");
        }
    }

    const std::string& m_text;
    size_t m_pos = 0;
    int m_line = 1;
    std::string m_error;
};

}  // namespace

bool ParseJson(const std::string& text, JsonValue& out, std::string& error) {
    Parser p(text);
    JsonValue v;
    if (!p.Document(v, error)) return false;
    out = std::move(v);
    return true;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const uint8_t c = uint8_t(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c > 0x7E) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04X", c);
            out += esc;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

}  // namespace kvcli
