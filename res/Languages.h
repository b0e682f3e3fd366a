#pragma once
// The language the program speaks: English, or one of the languages it
// carries, each with a translation of every text and pictures of its own.
// Chosen at start-up from the environment, as Qt chooses a translation; a
// language the program does not carry gives English as a whole.

#include "res/art/Bitmaps.h"
#include "res/art/Words.h"

#include <QLocale>

#include <optional>
#include <string>
#include <vector>

namespace res {

// A language's parts: its translation (the bytes of a .qm file) and its
// pictures (a pack, res/art/PicturePack.h). Not owned: the bytes must
// outlive the language's use.
struct Language {
    std::string code;  // "de"
    Blob translation;
    Blob pictures;
};

// The languages the program carries, in code order.
std::vector<Language> Languages();

// A language the program does not carry, from dir/kvwizard_<code>.qm and
// dir/pictures-<code>.pack (the pseudo-translation the tests and kvrender
// use); nothing when either does not read. The bytes are kept to the end
// of the process.
std::optional<Language> LanguageFromFiles(const std::string& code, const std::string& dir);

// The carried language that locale asks for first (platform::ChooseLanguage
// over locale.uiLanguages()), or nothing: English.
std::optional<Language> LanguageFor(const QLocale& locale);

// Makes language the program's language from now on: its translation
// installed (and Qt's own in the same language, where Qt has one), its
// pictures painted. Nothing: English. The application must exist. false,
// and English, when the translation does not load.
bool UseLanguage(const std::optional<Language>& language);

// The language in use: its code, "" for English.
std::string LanguageInUse();
// Its pictures; an empty blob for English.
Blob PicturesInUse();

// One of the program's texts in the language locale asks for, for the time
// before the application exists (the no-display sentence). UTF-8.
std::string TranslateBeforeStart(const QLocale& locale, const char* context, const char* text);

// Picture id's words, and what a screen reader hears of them, in the
// language in use. Nothing, or empty, for an id without words.
std::optional<PictureWords> PictureWordsInUse(int id);
std::string PictureDescriptionInUse(int id);

}  // namespace res
