#pragma once
// The program's texts in the user's language, through Qt's translation
// system: one compiled translation (.qm) per language, the language chosen
// from the environment as Qt chooses it (LANGUAGE, then LC_ALL,
// LC_MESSAGES, LANG), and Qt's own texts (its buttons, its menus) in the
// same language and never in another.

#include <QLocale>
#include <QString>

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// The first of locale's languages (QLocale::uiLanguages(), in order) that
// is among available (codes such as "de"), each tried as Qt tries a
// translation file for it: the whole name ("de_AT"), then shorter ones
// ("de"). "" when none is: the program speaks English then, as a whole.
std::string ChooseLanguage(const QLocale& locale, const std::vector<std::string>& available);

// Installs qm (the bytes of a .qm file; not copied, they must outlive the
// installation) as the application's translation for language, and Qt's
// own translation of language (qtbase_<language>.qm in Qt's translations
// folder) when Qt has one. The application must exist. Whatever an earlier
// call installed goes first. false, and nothing installed, when the bytes
// are no translation.
bool InstallTranslation(const std::string& language, const unsigned char* qm, std::size_t size);

// Removes what InstallTranslation installed: English again.
void RemoveTranslation();

// Whether Qt's own texts came with the installed translation.
bool QtTranslationInstalled();

// One text through the translation in qm alone, for the time before the
// application exists; the text itself when qm has none for it.
QString TranslateWith(const unsigned char* qm, std::size_t size, const char* context,
                      const char* text);

}  // namespace platform
