#include "platform/DrawText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

namespace platform {

namespace {

// Which eliding a format asks for; path before end before word, the way a
// single line can show only one of them.
Qt::TextElideMode ElideMode(unsigned format) {
    if (format & DT_PATH_ELLIPSIS) return Qt::ElideMiddle;
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) return Qt::ElideRight;
    return Qt::ElideNone;
}

}  // namespace

void DrawText(QPainter& painter, const QString& text, const QRect& rect, unsigned format) {
    int flags = 0;
    switch (format & 0x3) {
        case DT_CENTER:
            flags |= Qt::AlignHCenter;
            break;
        case DT_RIGHT:
            flags |= Qt::AlignRight;
            break;
        default:
            flags |= Qt::AlignLeft;
            break;
    }
    const bool singleLine = format & DT_SINGLELINE;
    if (singleLine && (format & DT_VCENTER))
        flags |= Qt::AlignVCenter;
    else if (singleLine && (format & DT_BOTTOM))
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;

    QString shown = text;
    if (singleLine)
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    else if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;

    const Qt::TextElideMode elide = ElideMode(format);
    if (elide != Qt::ElideNone) {
        // Ellipsis works per line; a label with it does not wrap.
        const QFontMetrics metrics(painter.font());
        QStringList lines = shown.split(QLatin1Char('\n'));
        for (QString& line : lines)
            line = metrics.elidedText(line, elide, rect.width(), flags & Qt::TextShowMnemonic);
        shown = lines.join(QLatin1Char('\n'));
        flags &= ~Qt::TextWordWrap;
    }
    painter.drawText(rect, flags, shown);
}

}  // namespace platform
