/*
 * Builds Language records from the carried blobs or from files on disk, picks one for a locale and
 * installs it. UseLanguage gives the translation to platform::InstallTranslation and keeps the
 * whole record, pictures included, in a process-wide static that LanguageInUse and PicturesInUse
 * read. The picture-word lookups translate at call time through whichever translation is installed
 * then.
 */
#include "res/Languages.h"

#include "platform/Texts.h"
#include "platform/Translation.h"

#include <QByteArray>
#include <QFile>

#include <map>

namespace res {

namespace {

// The pictures of the language in use, beside the translation that
// platform::InstallTranslation keeps: both are process-wide, as the
// language is.
Language& InUse() {
    // Default-constructed: an empty code and null blobs, which is what the program reports for
    // English.
    static Language language;
    return language;
}

std::string TranslatedWord(const char* english) {
    return platform::TranslateUtf8(WORDS_CONTEXT, english);
}

}  // namespace

std::vector<Language> Languages() {
    std::vector<Language> languages;
    for (const LanguageBlobs& l : CarriedLanguages())
        languages.push_back({l.code, l.translation, l.pictures});
    return languages;
}

std::optional<Language> LanguageFromFiles(const std::string& code, const std::string& dir) {
    // Read once for each file, and kept: a language's bytes must outlive
    // its use.
    static std::map<std::string, QByteArray> files;
    // Keyed by path: a second call for the same files reuses the bytes, while a file that failed
    // to open is not stored and is tried again.
    auto read = [](const std::string& path) -> const QByteArray* {
        auto found = files.find(path);
        if (found == files.end()) {
            QFile file(QString::fromStdString(path));
            if (!file.open(QIODevice::ReadOnly)) return nullptr;
            found = files.emplace(path, file.readAll()).first;
        }
        // A pointer into a std::map element stays valid as later files are added; a file that
        // reads as empty counts as absent.
        return found->second.isEmpty() ? nullptr : &found->second;
    };
    const QByteArray* qm = read(dir + "/kvwizard_" + code + ".qm");
    const QByteArray* pictures = read(dir + "/pictures-" + code + ".pack");
    if (!qm || !pictures) return std::nullopt;
    auto blob = [](const QByteArray* bytes) {
        return Blob{reinterpret_cast<const unsigned char*>(bytes->constData()),
                    static_cast<std::size_t>(bytes->size())};
    };
    return Language{code, blob(qm), blob(pictures)};
}

std::optional<Language> LanguageFor(const QLocale& locale) {
    const std::vector<Language> carried = Languages();
    std::vector<std::string> codes;
    for (const Language& l : carried) codes.push_back(l.code);
    const std::string chosen = platform::ChooseLanguage(locale, codes);
    for (const Language& l : carried)
        if (l.code == chosen) return l;
    return std::nullopt;
}

bool UseLanguage(const std::optional<Language>& language) {
    // Cleared before installing, so a translation that fails to load leaves English's empty
    // pictures recorded, not those of the previous language.
    InUse() = {};
    if (!language) {
        platform::RemoveTranslation();
        return true;
    }
    if (!platform::InstallTranslation(language->code, language->translation.data,
                                      language->translation.size))
        return false;
    InUse() = *language;
    return true;
}

std::string LanguageInUse() { return InUse().code; }

Blob PicturesInUse() { return InUse().pictures; }

// Translates straight from the chosen .qm bytes and installs nothing, so it works before the
// application exists; with no matching language the English text comes back.
std::string TranslateBeforeStart(const QLocale& locale, const char* context, const char* text) {
    if (const std::optional<Language> language = LanguageFor(locale))
        return platform::ToUtf8(platform::TranslateWith(language->translation.data,
                                                        language->translation.size, context, text));
    return text;
}

std::optional<PictureWords> PictureWordsInUse(int id) {
    const PictureWords* english = FindPictureWords(id);
    if (!english) return std::nullopt;
    return Translated(*english, TranslatedWord);
}

std::string PictureDescriptionInUse(int id) { return PictureDescription(id, TranslatedWord); }

}  // namespace res
