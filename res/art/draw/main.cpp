// kvart-draw OUTDIR FONTDIR
// kvart-draw OUTDIR FONTDIR (--language | --look) CODE=QMFILE
//
// Draws the program's pictures and its icon and writes, into OUTDIR:
// picture-<id>.bmp for each picture, kvwizard.ico (icon 128), the desktop's
// icons as hicolor/<size>x<size>/apps/kvwizard.png (the tree the desktop
// looks them up in), and preview/<id>.png, a PNG of each stored picture for
// looking at.
//
// With --language, the pictures of the language CODE instead, whose
// compiled translation is QMFILE: pictures-<CODE>.pack, what the program
// carries of them (res/art/PicturePack.h), and preview/<CODE>/<id>.png and
// <id>@2x.png, each picture as the program shows it. A layout mistake stops
// the drawing, as in English. --look draws a language that is only looked
// at (the pseudo-translation): its mistakes are written to
// <CODE>-layout.txt, one a line, and the drawing goes on. One language a
// run: a language's pixels then never depend on another's drawn before.

#include "platform/Bitmap.h"
#include "res/art/PicturePack.h"
#include "res/art/Words.h"
#include "res/art/draw/Dib.h"
#include "res/art/draw/Icon.h"
#include "res/art/draw/Look.h"
#include "res/art/draw/Pages.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <QTranslator>

#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <utility>

namespace {

void Write(const QString& path, const art::Bytes& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void WritePng(const QString& path, const QImage& image) {
    if (!image.save(path, "PNG")) throw std::runtime_error("cannot write " + path.toStdString());
}

void MakeDir(const QString& dir) {
    if (!QDir().mkpath(dir)) throw std::runtime_error("cannot create " + dir.toStdString());
}

// A picture as the program shows it: the stored picture read back the way
// the program reads it (16-bit rounding included), or a larger one as drawn.
QImage Shown(const art::Picture& picture, int scale) {
    if (scale != 1) return picture.image.convertToFormat(QImage::Format_RGB32);
    const art::Bytes dib = art::EncodeDib(picture.image, picture.bitCount);
    const platform::Bitmap stored = platform::Bitmap::FromDib(dib.data(), dib.size());
    if (stored.IsNull() || stored.Image().size() != picture.image.size())
        throw std::runtime_error("picture " + std::to_string(picture.id) + " does not read back");
    return stored.Image().convertToFormat(QImage::Format_RGB32);
}

// A language's picture as a difference from the English one: opaque where
// a tile of the two differs, transparent elsewhere. Whole tiles rather
// than single pixels: the smooth ground inside a tile costs the PNG less
// than the scattered edges of single pixels would.
constexpr int TILE = 8;

QImage Difference(const QImage& english, const QImage& shown) {
    if (english.size() != shown.size()) throw std::runtime_error("pictures of different sizes");
    QImage patch(shown.size(), QImage::Format_ARGB32);
    patch.fill(Qt::transparent);
    for (int ty = 0; ty < shown.height(); ty += TILE)
        for (int tx = 0; tx < shown.width(); tx += TILE) {
            const int w = std::min(TILE, shown.width() - tx);
            const int h = std::min(TILE, shown.height() - ty);
            bool differs = false;
            for (int y = ty; y < ty + h && !differs; ++y)
                differs = std::memcmp(english.constScanLine(y) + 4 * tx,
                                      shown.constScanLine(y) + 4 * tx, 4 * size_t(w)) != 0;
            if (!differs) continue;
            for (int y = ty; y < ty + h; ++y) {
                const auto* from = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
                auto* to = reinterpret_cast<QRgb*>(patch.scanLine(y));
                for (int x = tx; x < tx + w; ++x) to[x] = from[x] | 0xFF000000u;
            }
        }
    return patch;
}

// patch laid over picture as the program lays it (platform::Bitmap::Patched):
// its opaque pixels replace the picture's.
QImage LaidOver(const QImage& picture, const QImage& patch) {
    QImage out = picture;
    for (int y = 0; y < out.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(patch.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (qAlpha(from[x]) == 255) to[x] = from[x];
    }
    return out;
}

QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    writer.setQuality(0);  // the smallest file: zlib at its highest level
    if (!writer.write(image)) throw std::runtime_error("cannot encode a PNG");
    return bytes;
}

// A patch as the pack stores it: its colours separated
// (res::SeparateColours), as a PNG.
QByteArray PatchBytes(const QImage& patch) {
    QImage stored = patch.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < stored.height(); ++y)
        res::SeparateColours(reinterpret_cast<std::uint32_t*>(stored.scanLine(y)),
                             static_cast<std::size_t>(stored.width()));
    return PngBytes(stored);
}

struct Language {
    QString code;
    QString qm;
    bool look = false;  // mistakes written down rather than stopping the build
};

// English as the program shows it, by scale and id: what the languages'
// pictures are told apart from.
using ShownSet = std::map<std::pair<int, int>, QImage>;

void DrawLanguage(const QString& outDir, const Language& language, const ShownSet& english) {
    QTranslator translator;
    if (!translator.load(language.qm))
        throw std::runtime_error("cannot load " + language.qm.toStdString());
    art::SetWordsLanguage([&translator](const char* text) {
        const QString translated = translator.translate(res::WORDS_CONTEXT, text);
        return translated.isEmpty() ? std::string(text) : translated.toStdString();
    });
    std::vector<std::string> mistakes;
    if (language.look) art::CollectLayoutErrors(&mistakes);

    const QString previews = outDir + "/preview/" + language.code;
    MakeDir(previews);
    std::vector<std::pair<res::PackPart, QByteArray>> parts;
    std::vector<int> scales = {1};
    scales.insert(scales.end(), std::begin(art::HIDPI_SCALES), std::end(art::HIDPI_SCALES));
    for (int scale : scales) {
        // The part before, as a base to try: pictures with the same words
        // share most of their differences.
        int previousId = 0;
        int previousBase = 0;  // a base has none of its own (res/art/PicturePack.h)
        QImage previousPatch;
        for (const art::Picture& picture : art::DrawPictures(scale, false)) {
            const QImage shown = Shown(picture, scale);
            const QString name = QString::number(picture.id);
            WritePng(
                previews + "/" + name + (scale == 1 ? "" : QString("@%1x").arg(scale)) + ".png",
                shown);
            const auto found = english.find({scale, picture.id});
            if (found == english.end())
                throw std::runtime_error("no English picture " + name.toStdString());
            const QImage patch = Difference(found->second, shown);
            QByteArray bytes = PatchBytes(patch);
            int base = 0;
            if (!previousPatch.isNull() && previousBase == 0) {
                const QByteArray onBase =
                    PatchBytes(Difference(LaidOver(found->second, previousPatch), shown));
                if (onBase.size() < bytes.size()) {
                    bytes = onBase;
                    base = previousId;
                }
            }
            parts.push_back({{picture.id, scale, base, nullptr, 0}, bytes});
            previousId = picture.id;
            previousBase = base;
            previousPatch = patch;
        }
    }
    std::vector<res::PackPart> pack;
    for (auto& [part, bytes] : parts) {
        part.data = reinterpret_cast<const unsigned char*>(bytes.constData());
        part.size = static_cast<std::size_t>(bytes.size());
        pack.push_back(part);
    }
    const std::vector<unsigned char> packBytes = res::WritePack(pack);
    Write(outDir + "/pictures-" + language.code + ".pack",
          art::Bytes(packBytes.begin(), packBytes.end()));

    if (language.look) {
        std::string report;
        for (const std::string& m : mistakes) report += m + "\n";
        Write(outDir + "/" + language.code + "-layout.txt",
              art::Bytes(report.begin(), report.end()));
    }
    art::CollectLayoutErrors(nullptr);
    art::SetWordsLanguage({});
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Language> language;
    if (argc == 5 &&
        (std::strcmp(argv[3], "--language") == 0 || std::strcmp(argv[3], "--look") == 0)) {
        const QString arg = QString::fromLocal8Bit(argv[4]);
        const qsizetype eq = arg.indexOf('=');
        if (eq > 0)
            language = Language{arg.left(eq), arg.mid(eq + 1), std::strcmp(argv[3], "--look") == 0};
    }
    if (argc != 3 && !language) {
        std::fprintf(stderr, "usage: %s OUTDIR FONTDIR [(--language | --look) CODE=QMFILE]\n",
                     argv[0]);
        return 2;
    }
    // Drawing needs fonts but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    try {
        art::LoadFonts(QString::fromLocal8Bit(argv[2]));
        MakeDir(outDir + "/preview");
        // English is drawn first in every run, and so always the same; a
        // language's pictures are told apart from it.
        ShownSet english;
        for (const art::Picture& picture : art::DrawPictures()) {
            english[{1, picture.id}] = Shown(picture, 1);
            if (language) continue;
            const art::Bytes bmp = art::BmpFile(art::EncodeDib(picture.image, picture.bitCount));
            const QString name = QString::number(picture.id);
            Write(outDir + "/picture-" + name + ".bmp", bmp);
            // The preview is read back from the stored bytes, so it shows what
            // the program will show, 16-bit rounding included.
            const QImage stored = QImage::fromData(bmp.data(), static_cast<int>(bmp.size()), "BMP");
            if (stored.size() != picture.image.size())
                throw std::runtime_error("picture " + name.toStdString() + " does not read back");
            WritePng(outDir + "/preview/" + name + ".png", stored);
        }
        // picture-<id>@<n>x.png: the shown pictures drawn again at n times
        // their pixels, for screens that scale the windows by up to n. Drawn
        // after the stored ones, which then come out as they always have.
        for (int scale : art::HIDPI_SCALES)
            for (const art::Picture& picture : art::DrawPictures(scale))
                if (picture.id != art::NEVER_SHOWN) {
                    english[{scale, picture.id}] = Shown(picture, scale);
                    if (!language)
                        WritePng(
                            QString("%1/picture-%2@%3x.png").arg(outDir).arg(picture.id).arg(scale),
                            picture.image);
                }

        if (language) {
            try {
                DrawLanguage(outDir, *language, english);
            } catch (const std::exception& e) {
                throw std::runtime_error("language " + language->code.toStdString() + ": " +
                                         e.what());
            }
            return 0;
        }
        Write(outDir + "/kvwizard.ico", art::EncodeIco(art::DrawIconImages()));
        for (int size : art::DESKTOP_ICON_SIZES) {
            const QString dir = QString("%1/hicolor/%2x%2/apps").arg(outDir).arg(size);
            MakeDir(dir);
            WritePng(dir + "/kvwizard.png", art::DrawIcon(size));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvart-draw: %s\n", e.what());
        return 1;
    }
    return 0;
}
