// kvart-draw OUTDIR FONTDIR
//
// Draws the program's pictures and its icon and writes, into OUTDIR:
// picture-<id>.bmp for each picture, kvwizard.ico (icon 128), the desktop's
// icons as hicolor/<size>x<size>/apps/kvwizard.png (the tree the desktop
// looks them up in), and preview/<id>.png, a PNG of each stored picture for
// looking at.

#include "res/art/draw/Dib.h"
#include "res/art/draw/Icon.h"
#include "res/art/draw/Look.h"
#include "res/art/draw/Pages.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <exception>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTDIR FONTDIR\n", argv[0]);
        return 2;
    }
    // Drawing needs fonts but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    try {
        art::LoadFonts(QString::fromLocal8Bit(argv[2]));
        if (!QDir().mkpath(outDir + "/preview"))
            throw std::runtime_error("cannot create " + outDir.toStdString() + "/preview");

        for (const art::Picture& picture : art::DrawPictures()) {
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
                if (picture.id != art::NEVER_SHOWN)
                    WritePng(
                        QString("%1/picture-%2@%3x.png").arg(outDir).arg(picture.id).arg(scale),
                        picture.image);

        Write(outDir + "/kvwizard.ico", art::EncodeIco(art::DrawIconImages()));
        for (int size : art::DESKTOP_ICON_SIZES) {
            const QString dir = QString("%1/hicolor/%2x%2/apps").arg(outDir).arg(size);
            if (!QDir().mkpath(dir)) throw std::runtime_error("cannot create " + dir.toStdString());
            WritePng(dir + "/kvwizard.png", art::DrawIcon(size));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvart-draw: %s\n", e.what());
        return 1;
    }
    return 0;
}
