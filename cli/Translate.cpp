#include "cli/Translate.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kvcli {

namespace {

constexpr const char* DOMAIN = "kvctl";

// gettext's own way of keying a text under a context: context, EOT, text.
std::string InContext(const char* context, const char* english) {
    const std::string key = std::string(context) + '\004' + english;
    const char* found = dgettext(DOMAIN, key.c_str());
    return found == key.c_str() ? english : found;
}

using Value = std::pair<const char*, std::string>;

// One pass, left to right: a value is never searched for placeholders (a
// file's name may hold braces).
std::string FillIn(const std::string& text, const Value* first, const Value* last) {
    if (first == last) return text;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const size_t end = text.find('}', i);
            if (end != std::string::npos) {
                const std::string name = text.substr(i + 1, end - i - 1);
                const std::string* value = nullptr;
                for (const Value* v = first; v != last && !value; ++v)
                    if (name == v->first) value = &v->second;
                if (value) {
                    out += *value;
                    i = end;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

void StartTranslation() {
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    // Not for a set-user-ID program: secure_getenv then says nothing.
    const char* dir = secure_getenv("KVCTL_LOCALEDIR");
    bindtextdomain(DOMAIN, dir && dir[0] == '/' ? dir : KV_LOCALEDIR);
}

std::string Filled(const std::string& text, Fill values) {
    return FillIn(text, values.begin(), values.end());
}

std::string Tr(const char* english, Fill values) {
    return Filled(dgettext(DOMAIN, english), values);
}

std::string TrN(const char* one, const char* many, unsigned long n, Fill values) {
    std::vector<Value> all(values);
    all.emplace_back("n", std::to_string(n));  // after any n of values, which wins
    return FillIn(dngettext(DOMAIN, one, many, n), all.data(), all.data() + all.size());
}

std::string TrFor(Language language, const char* english, Fill values) {
    return language == Language::ENGLISH ? Filled(english, values) : Tr(english, values);
}

std::string ErrorText(int error, Language language) {
    if (language == Language::USER) return std::strerror(error);
    const char* english = strerrordesc_np(error);
    return english ? english : "error " + std::to_string(error);
}

std::string TrC(const char* context, const char* english, Fill values) {
    return Filled(InContext(context, english), values);
}

std::string TrShared(const char* context, const char* english) {
    // Qt's lconvert writes a context as "context|disambiguation".
    return InContext((std::string(context) + "|").c_str(), english);
}

size_t TextWidth(const std::string& utf8) {
    size_t n = 0;
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace kvcli
