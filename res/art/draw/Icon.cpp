#include "res/art/draw/Icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>
#include <initializer_list>

namespace art {

namespace {

// The emblem's trace in the welcome page's units, where its hexagon has a
// radius of 46: flat, a spike up, a deeper one down, a small one, flat.
constexpr QPointF EMBLEM_TRACE[] = {{-34, 4}, {-14, 4}, {-7, -22}, {3, 26},
                                    {11, -8}, {16, 4},  {34, 4}};
constexpr qreal EMBLEM_RADIUS = 46;

QPainterPath Polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    for (const QPointF& pt : points) {
        if (path.elementCount() == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    return path;
}

// The emblem's trace scaled so its hexagon would have the given radius.
QPainterPath EmblemTrace(QPointF centre, qreal radius) {
    const qreal k = radius / EMBLEM_RADIUS;
    QPainterPath path;
    for (const QPointF& pt : EMBLEM_TRACE) {
        if (path.elementCount() == 0)
            path.moveTo(centre + pt * k);
        else
            path.lineTo(centre + pt * k);
    }
    return path;
}

QPolygonF Hexagon(QPointF centre, qreal radius) {
    QPolygonF hexagon;
    for (int i = 0; i < 6; ++i) {
        const qreal a = qDegreesToRadians(90.0 + 60.0 * i);
        hexagon << centre + QPointF(std::cos(a), -std::sin(a)) * radius;
    }
    return hexagon;
}

void Stroke(QPainter& p, const QPainterPath& path, const QColor& colour, qreal width) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// The bright tile of the small sizes; a rim from 24 pixels up, where one
// pixel of it no longer eats the picture.
void SmallTile(QPainter& p, int size) {
    const qreal s = size;
    QLinearGradient g(0, 0, s, s);
    g.setColorAt(0, QColor(54, 144, 240));
    g.setColorAt(1, QColor(8, 38, 98));
    p.setPen(size >= 24 ? QPen(QColor(150, 205, 255), 1) : QPen(Qt::NoPen));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.2, s * 0.2);
}

// 16 and 24 pixels: the trace alone, corners placed by hand so its flat
// parts cover whole pixel rows, with a 2-pixel pen and no glow to blur it.
QPainterPath TinyTrace(int size) {
    if (size <= 16) return Polyline({{2, 9}, {5, 9}, {7, 3}, {9.5, 13}, {11, 9}, {14, 9}});
    return Polyline({{3, 13}, {8, 13}, {10, 4}, {13, 21}, {15, 10}, {16.5, 13}, {21, 13}});
}

void DrawTiny(QPainter& p, int size) {
    SmallTile(p, size);
    Stroke(p, TinyTrace(size), Qt::white, 2.0);
}

// 32 pixels: the trace wide across the tile with a soft glow under it.
void DrawSmall(QPainter& p, int size) {
    SmallTile(p, size);
    const qreal s = size;
    const qreal pts[][2] = {{0.12, 0.56}, {0.34, 0.56}, {0.43, 0.26}, {0.54, 0.80},
                            {0.63, 0.44}, {0.69, 0.56}, {0.88, 0.56}};
    QPainterPath trace;
    trace.moveTo(pts[0][0] * s, pts[0][1] * s);
    for (const auto& pt : pts) trace.lineTo(pt[0] * s, pt[1] * s);
    Stroke(p, trace, QColor(140, 210, 255, 110), s * 0.16);
    Stroke(p, trace, Qt::white, s * 0.075);
}

// The emblem itself: the hexagon with its rim and the trace inside.
// Pens keep at least the widths that still read at 48 pixels.
void Emblem(QPainter& p, QPointF centre, qreal radius, qreal minRim, qreal minTrace) {
    const qreal k = radius / EMBLEM_RADIUS;
    QRadialGradient inside(centre, radius);
    inside.setColorAt(0, QColor(40, 120, 230, 140));
    inside.setColorAt(1, QColor(8, 30, 80, 220));
    QLinearGradient rim(centre - QPointF(0, radius), centre + QPointF(0, radius));
    rim.setColorAt(0, QColor(235, 246, 255));
    rim.setColorAt(1, QColor(90, 170, 255));
    p.setPen(
        QPen(QBrush(rim), std::max(minRim, 3.5 * k), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(inside);
    p.drawPolygon(Hexagon(centre, radius));

    const QPainterPath trace = EmblemTrace(centre, radius);
    Stroke(p, trace, QColor(61, 155, 255, 120), std::max(minTrace * 2.4, 9 * k));
    Stroke(p, trace, QColor(245, 250, 255), std::max(minTrace, 3.5 * k));
}

// 48 and 64 pixels: the bright tile with the emblem filling it.
void DrawMedium(QPainter& p, int size) {
    SmallTile(p, size);
    const qreal s = size;
    Emblem(p, QPointF(s / 2, s / 2), s * 0.42, 2.0, 2.4);
}

// 128 and 256 pixels: the welcome page's panel in small, a dark blue tile
// with a margin and a shadow, faint rings round the emblem and a sheen.
void DrawLarge(QPainter& p, int size) {
    const qreal s = size;
    const qreal margin = s * 0.055;
    const QRectF tile(margin, margin * 0.7, s - 2 * margin, s - 2 * margin);
    const qreal corner = tile.width() * 0.19;

    for (int i = 4; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 10, 30, 26));
        p.drawRoundedRect(
            tile.translated(0, i * s / 256).adjusted(-i * s / 512, 0, i * s / 512, i * s / 512),
            corner, corner);
    }

    QPainterPath shape;
    shape.addRoundedRect(tile, corner, corner);
    QLinearGradient ground(tile.topLeft(), tile.bottomLeft());
    ground.setColorAt(0, QColor(30, 96, 196));
    ground.setColorAt(0.55, QColor(10, 40, 98));
    ground.setColorAt(1, QColor(4, 16, 42));
    p.fillPath(shape, ground);

    const QPointF centre = tile.center();
    const qreal radius = tile.width() * 0.33;
    p.save();
    p.setClipPath(shape);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 6; ++i) {
        const qreal r = radius * (1.3 + 0.42 * i);
        p.setPen(QPen(QColor(130, 196, 255, std::max(14, 70 - i * 11)), s / 128));
        p.drawEllipse(centre, r, r);
    }
    QRadialGradient halo(centre, radius * 1.5);
    halo.setColorAt(0, QColor(61, 155, 255, 90));
    halo.setColorAt(1, QColor(61, 155, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, radius * 1.5, radius * 1.5);
    // Light from the top left, over the upper half only.
    QLinearGradient sheen(tile.topLeft(), QPointF(tile.left(), tile.center().y()));
    sheen.setColorAt(0, QColor(255, 255, 255, 46));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(tile, sheen);
    p.restore();

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 205, 255, 200), s / 128));
    p.drawRoundedRect(tile.adjusted(s / 256, s / 256, -s / 256, -s / 256), corner, corner);

    Emblem(p, centre, radius, 0, 0);
}

}  // namespace

QImage DrawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (size <= 24)
        DrawTiny(p, size);
    else if (size < 48)
        DrawSmall(p, size);
    else if (size < 128)
        DrawMedium(p, size);
    else
        DrawLarge(p, size);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

std::vector<IconImage> DrawIconImages() {
    return {{DrawIcon(16), 24}, {DrawIcon(32), 24}, {DrawIcon(48), 32}};
}

}  // namespace art
