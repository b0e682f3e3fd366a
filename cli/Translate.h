#pragma once
// kvctl's sentences in the user's language, through libc's gettext (domain
// "kvctl", built from translations/kvctl/<lang>.po). What a script reads
// never passes here, so it is the same in every language: the CSV and JSON,
// the equipment names, the exit statuses, --version.
//
// A text to translate is written Tr("..."), TrN("...", "...", n) or
// TrC("context", "..."): the translation tools find it by these names
// (scripts/update-po). Values go in as {name} placeholders, filled in after
// the lookup rather than through printf, so that a translation may reorder
// them and no catalogue can make kvctl misread its arguments.
#include <initializer_list>
#include <string>
#include <utility>

namespace kvcli {

// The language from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG),
// for messages and the characters they are written in only: numbers keep
// the C locale, so "0.5" reads and "2.5 s" writes as in English. gettext
// translates only where the user's locale exists; otherwise kvctl stays
// English. The catalogues are looked for under the install prefix, or under
// $KVCTL_LOCALEDIR when it names a folder (kvctl run from its build tree).
void StartTranslation();

using Fill = std::initializer_list<std::pair<const char*, std::string>>;

std::string Tr(const char* english, Fill values = {});
// The text for n of something: one or many in English, as many forms as the
// language has otherwise. {n} is n unless values give it.
std::string TrN(const char* one, const char* many, unsigned long n, Fill values = {});
// A short text that needs its context to be translated right ("changed" as
// a watch's event, "PORT" as a heading).
std::string TrC(const char* context, const char* english, Fill values = {});

// Whose words: the user's, or English for what goes into a file that must
// read the same on every machine (apply's --results).
enum class Language { USER, ENGLISH };
std::string TrFor(Language language, const char* english, Fill values = {});
// The system's text for an errno value: strerror's in the user's words,
// glibc's own English one otherwise.
std::string ErrorText(int error, Language language = Language::USER);

// One of the wizard's own texts that kvctl shows too (wire/'s port rules
// and number messages, under their context there): the wizard's translation,
// taken from its .ts file when the catalogue is built, so that both say it
// alike.
std::string TrShared(const char* context, const char* english);

// text with each {name} of values replaced; every other brace is kept.
std::string Filled(const std::string& text, Fill values);

// The columns a text takes on a terminal: its characters, not its bytes
// (the translations use no wide or combining characters).
size_t TextWidth(const std::string& utf8);

}  // namespace kvcli
