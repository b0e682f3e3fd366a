// The languages the program carries: which one a locale gets, Qt's own texts
// only with one of ours, each language's pictures as the drawing program
// drew them, its words all translated, and its cost in bytes.

#include "platform/Translation.h"
#include "res/Languages.h"
#include "res/Pictures.h"
#include "res/art/PicturePack.h"
#include "res/art/Words.h"

#include "tests/support/GuiApp.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<res::Language> Carried(const std::string& code) {
    for (const res::Language& l : res::Languages())
        if (l.code == code) return l;
    return std::nullopt;
}

// Back to English whatever a test did.
class Languages : public testing::Test {
protected:
    void TearDown() override { res::UseLanguage(std::nullopt); }
};

TEST_F(Languages, TheProgramCarriesGermanFrenchAndSpanish) {
    std::vector<std::string> codes;
    for (const res::Language& l : res::Languages()) {
        codes.push_back(l.code);
        EXPECT_TRUE(l.translation) << l.code;
        EXPECT_TRUE(l.pictures) << l.code;
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"de", "es", "fr"}));
}

// A locale's languages in order, each tried whole and then shorter, as Qt
// looks for a translation file.
TEST_F(Languages, ChosenAsQtChoosesATranslation) {
    struct Case {
        const char* locale;
        const char* chosen;
    } const cases[] = {
        {"de_DE", "de"}, {"de_AT", "de"}, {"de_CH", "de"}, {"fr_CA", "fr"}, {"fr_BE", "fr"},
        {"es_MX", "es"}, {"es_ES", "es"}, {"pt_BR", ""},   {"en_US", ""},   {"C", ""},
    };
    const std::vector<std::string> carried = {"de", "es", "fr"};
    for (const Case& c : cases)
        EXPECT_EQ(platform::ChooseLanguage(QLocale(c.locale), carried), c.chosen) << c.locale;
    EXPECT_EQ(platform::ChooseLanguage(QLocale("de_DE"), {}), "");
}

// Qt's own buttons speak the language only when ours does: never German
// Qt words under English ones.
TEST_F(Languages, QtsOwnTextsComeOnlyWithOurs) {
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm"))
        GTEST_SKIP() << "Qt's own translations are missing (qt6-translations-l10n)";
    auto qtCancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };

    ASSERT_TRUE(res::UseLanguage(Carried("de")));
    EXPECT_EQ(res::LanguageInUse(), "de");
    EXPECT_TRUE(platform::QtTranslationInstalled());
    EXPECT_EQ(qtCancel(), "Abbrechen");

    ASSERT_TRUE(res::UseLanguage(std::nullopt));
    EXPECT_EQ(res::LanguageInUse(), "");
    EXPECT_EQ(qtCancel(), "Cancel");

    // A translation of ours that does not load brings nothing, Qt's neither.
    const unsigned char junk[] = "not a translation";
    EXPECT_FALSE(res::UseLanguage(res::Language{"de", {junk, sizeof junk}, {}}));
    EXPECT_EQ(res::LanguageInUse(), "");
    EXPECT_FALSE(platform::QtTranslationInstalled());
    EXPECT_EQ(qtCancel(), "Cancel");
}

// The program shows, for each language, scale and picture, exactly what the
// drawing program drew: the English picture with the pack laid over it.
TEST_F(Languages, EachLanguagesPicturesAreTheOnesDrawn) {
    for (const res::Language& language : res::Languages()) {
        ASSERT_TRUE(res::UseLanguage(language));
        for (int scale : {1, 2})
            for (int id = 132; id <= 141; ++id) {
                const QString path = QStringLiteral(KV_ART_DIR "/preview/%1/%2%3.png")
                                         .arg(QString::fromStdString(language.code))
                                         .arg(id)
                                         .arg(scale == 1 ? QString() : QStringLiteral("@2x"));
                const QImage drawn = QImage(path).convertToFormat(QImage::Format_RGB32);
                ASSERT_FALSE(drawn.isNull()) << path.toStdString();
                const platform::Bitmap shown = res::LoadBitmap(id, scale);
                EXPECT_EQ(shown.Scale(), scale) << language.code << " " << id;
                EXPECT_TRUE(shown.Image().convertToFormat(QImage::Format_RGB32) == drawn)
                    << language.code << " " << id << " at " << scale << "x";
                // And it is a picture of its own: the words differ.
                res::UseLanguage(std::nullopt);
                EXPECT_FALSE(res::LoadBitmap(id, scale).Image().convertToFormat(
                                 QImage::Format_RGB32) == drawn)
                    << language.code << " " << id << " is the English picture";
                res::UseLanguage(language);
            }
    }
}

// Every word a picture shows is the language's own: none left English,
// save the maker's name and the support number.
TEST_F(Languages, EveryPictureWordIsTranslated) {
    for (const res::Language& language : res::Languages()) {
        ASSERT_TRUE(res::UseLanguage(language));
        for (int id = 132; id <= 141; ++id) {
            const std::vector<std::string> english = res::DrawnTexts(*res::FindPictureWords(id));
            const std::vector<std::string> shown = res::DrawnTexts(*res::PictureWordsInUse(id));
            ASSERT_EQ(shown.size(), english.size());
            for (std::size_t i = 0; i < english.size(); ++i) {
                if (res::StaysAsItIs(english[i])) {
                    EXPECT_EQ(shown[i], english[i]) << language.code << " picture " << id;
                } else {
                    EXPECT_NE(shown[i], english[i]) << language.code << " picture " << id;
                }
            }
            // What a screen reader hears is the same words (the column's
            // label aside: it hears the step as a sentence of its own).
            const res::PictureWords words = *res::PictureWordsInUse(id);
            const std::string description = res::PictureDescriptionInUse(id);
            for (const std::string& piece : shown) {
                if (piece != words.stepLabel && piece.find('\n') == std::string::npos) {
                    EXPECT_NE(description.find(piece), std::string::npos)
                        << language.code << " " << id << ": " << piece;
                }
            }
        }
    }
}

// A language costs the program its translation and its pictures: each at
// most 1.5 MB, where storing its pictures as the English ones are stored
// would take 8.4 MB.
TEST_F(Languages, EachLanguageCostsAtMostOneAndAHalfMegabytes) {
    for (const res::Language& language : res::Languages())
        EXPECT_LE(language.translation.size + language.pictures.size, 1500000u) << language.code;
}

// A damaged pack hands out nothing, never bytes beyond its end.
TEST(PicturePack, DamagedPacksGiveNoPart) {
    const std::vector<unsigned char> png(100, 0x42);
    const std::vector<unsigned char> pack =
        res::WritePack({{133, 1, 0, png.data(), png.size()}, {136, 2, 135, png.data(), 10}});
    const res::PackPart found = res::FindInPack(pack.data(), pack.size(), 136, 2);
    ASSERT_TRUE(found);
    EXPECT_EQ(found.base, 135);
    EXPECT_EQ(found.size, 10u);
    EXPECT_EQ(found.data, pack.data() + pack.size() - 10);
    EXPECT_FALSE(res::FindInPack(pack.data(), pack.size(), 136, 1));
    EXPECT_FALSE(res::FindInPack(pack.data(), pack.size(), 134, 1));

    auto damaged = [&](auto change) {
        std::vector<unsigned char> bytes = pack;
        change(bytes);
        return res::FindInPack(bytes.data(), bytes.size(), 133, 1);
    };
    auto put32 = [](std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    EXPECT_FALSE(damaged([](auto& b) { b[0] = 'X'; })) << "magic";
    EXPECT_FALSE(damaged([](auto& b) { b.resize(6); })) << "cut in its header";
    EXPECT_FALSE(damaged([&](auto& b) { put32(b, 4, 0x10000000); })) << "more entries than fit";
    EXPECT_FALSE(damaged([&](auto& b) { put32(b, 8 + 12, 0xFFFFFFF0); })) << "offset past the end";
    EXPECT_FALSE(damaged([&](auto& b) { put32(b, 8 + 16, 0xFFFFFFF0); })) << "size past the end";
    EXPECT_FALSE(damaged([](auto& b) { b.resize(b.size() - 20); })) << "cut in its parts";
    EXPECT_FALSE(res::FindInPack(nullptr, 0, 133, 1));
}

// Colours told as differences from green come back as they were.
TEST(PicturePack, ColoursSeparateAndJoinAgain) {
    std::vector<std::uint32_t> pixels = {0xFF000000u, 0xFFFFFFFFu, 0xFF0A111Fu, 0xFF8AC8FFu,
                                         0x00123456u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    const std::vector<std::uint32_t> original = pixels;
    res::SeparateColours(pixels.data(), pixels.size());
    EXPECT_EQ(pixels[1], 0xFF00FF00u) << "white: no difference from green";
    EXPECT_EQ(pixels[4], original[4]) << "a transparent pixel is left alone";
    res::JoinColours(pixels.data(), pixels.size());
    EXPECT_EQ(pixels, original);
}

}  // namespace
