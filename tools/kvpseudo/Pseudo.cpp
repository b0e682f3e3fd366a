// kvpseudo IN.ts OUT.ts
//
// Writes a pseudo-translation of every text of IN.ts (a .ts file lupdate
// made from the sources): each text about 40 % longer and bracketed, its
// letters accented ("Search" -> "[Ŝéàŕçĥ ļö]"). Placeholders (%1), line
// breaks and mnemonic marks (&) stay as they are. Rendering the windows and
// the pictures in it shows what does not fit a longer language, and every
// text shown without brackets is one that escaped translation.

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <cstdio>

namespace {

QChar Accented(QChar c) {
    static const QHash<QChar, QChar> accents = [] {
        const QString plain = QStringLiteral("abcdeghiklnoprstuwyzABCDEGHIKLNOPRSTUWYZ");
        const QString marked = QStringLiteral("àƀçðéĝĥîķļñöƥŕšţûŵýžÀƁÇÐÉĜĤÎĶĻÑÖƤŔŠŢÛŴÝŽ");
        QHash<QChar, QChar> map;
        for (qsizetype i = 0; i < plain.size(); ++i) map.insert(plain[i], marked[i]);
        return map;
    }();
    return accents.value(c, c);
}

// Words of ordinary lengths, accented like the text, to make it longer:
// they wrap as a translation's words would.
const char* const FILLER =
    "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor "
    "incididunt ut labore et dolore magna aliqua ut enim ad minim veniam quis "
    "nostrud exercitation ullamco laboris nisi ut aliquip ex ea commodo consequat ";

QString Accent(const QString& text) {
    QString out = text;
    for (QChar& c : out) c = Accented(c);
    return out;
}

QString Pseudo(const QString& source) {
    QString out;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        // %1 .. %9 stay placeholders.
        if (c == QLatin1Char('%') && i + 1 < source.size() && source[i + 1].isDigit()) {
            out += c;
            out += source[++i];
            continue;
        }
        out += Accented(c);
    }
    // 40 % longer than the source, the brackets included.
    const qsizetype target = static_cast<qsizetype>(std::ceil(source.size() * 1.4));
    const qsizetype pad = target - source.size() - 2;
    if (pad > 1) {
        const QString filler = Accent(QString::fromLatin1(FILLER));
        QString words = filler;
        while (words.size() < pad) words += filler;
        out += QLatin1Char(' ') + words.left(pad - 1).trimmed();
    }
    return QLatin1Char('[') + out + QLatin1Char(']');
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kvpseudo IN.ts OUT.ts\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "kvpseudo: cannot open %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    // The file again, each <translation> replaced by the source's pseudo
    // form and marked finished.
    QXmlStreamReader reader(&in);
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    QString source;
    int texts = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("source")) {
            source = reader.readElementText();
            writer.writeTextElement(QStringLiteral("source"), source);
        } else if (reader.isStartElement() && reader.name() == QLatin1String("translation")) {
            reader.skipCurrentElement();
            writer.writeTextElement(QStringLiteral("translation"), Pseudo(source));
            ++texts;
        } else if (!reader.isWhitespace()) {
            writer.writeCurrentToken(reader);
        }
    }
    if (reader.hasError()) {
        std::fprintf(stderr, "kvpseudo: %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    if (texts == 0) {
        std::fprintf(stderr, "kvpseudo: %s has no texts\n", argv[1]);
        return 1;
    }
    return 0;
}
