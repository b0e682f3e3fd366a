/*
 * Draws the pieces of the setup pictures: the unit, switch, computer, cloud and outlet, plus
 * cables, arrows and status marks. Most drawings first pass their rectangle and a short name to
 * Claim. Every drawing paints between save and restore, so its pen, brush and transform do not
 * leak into the next one. The device drawings take a top-left corner and a scale and work in their
 * own unscaled units. Those that return points map connector positions back to canvas coordinates,
 * where DrawCable and DrawArrow paths are given.
 */
#include "res/art/draw/Gear.h"

#include <QLinearGradient>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>
#include <cstdint>

namespace art {

namespace {

QRectF Place(Canvas& c, QPointF topLeft, qreal w, qreal h, qreal scale, const char* what) {
    // Claims the rectangle the drawing covers at this scale, widened to whole pixels by
    // toAlignedRect.
    const QRectF bounds(topLeft, QSizeF(w * scale, h * scale));
    c.Claim(bounds.toAlignedRect(), what);
    return bounds;
}

// Turns a point in a drawing's own units into canvas coordinates, matching the
// translate-then-scale each drawing applies.
QPointF Map(QPointF topLeft, qreal scale, qreal x, qreal y) {
    return topLeft + QPointF(x, y) * scale;
}

void Shadow(QPainter& p, QPointF centre, qreal rx, qreal ry) {
    QRadialGradient g(centre, rx);
    g.setColorAt(0, QColor(0, 0, 0, 150));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.save();
    // Scaling about the centre squashes the round gradient into an ellipse; for the unit its
    // half-axes are 134 and 6.
    p.translate(centre);
    p.scale(1, ry / rx);
    p.translate(-centre);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, rx, rx);
    p.restore();
}

void Led(QPainter& p, QPointF at, qreal r, const QColor& colour, bool lit) {
    p.setPen(Qt::NoPen);
    // A lit lamp is a fading halo of 3.2 radii, the solid lamp and a small highlight up and to the
    // left. An unlit lamp is a much darker disc with a grey rim.
    if (lit) {
        QRadialGradient halo(at, r * 3.2);
        QColor c0 = colour;
        c0.setAlpha(150);
        QColor c1 = colour;
        c1.setAlpha(0);
        halo.setColorAt(0, c0);
        halo.setColorAt(1, c1);
        p.setBrush(halo);
        p.drawEllipse(at, r * 3.2, r * 3.2);
        p.setBrush(colour);
        p.drawEllipse(at, r, r);
        p.setBrush(QColor(255, 255, 240, 220));
        p.drawEllipse(at - QPointF(r * 0.3, r * 0.3), r * 0.35, r * 0.35);
    } else {
        p.setBrush(colour.darker(420));
        p.setPen(QPen(QColor(90, 96, 108), 0.8));
        p.drawEllipse(at, r, r);
    }
}

// A 9-pin D-sub socket: a trapezoid shell with its two rows of pins.
void DSub(QPainter& p, const QRectF& r) {
    // The bottom edge is inset 12% on each side, which gives the tapered shell.
    const qreal inset = r.width() * 0.12;
    QPainterPath shell;
    shell.moveTo(r.topLeft());
    shell.lineTo(r.topRight());
    shell.lineTo(r.right() - inset, r.bottom());
    shell.lineTo(r.left() + inset, r.bottom());
    shell.closeSubpath();
    p.setPen(QPen(QColor(150, 158, 172), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(16, 18, 22));
    p.drawPath(shell);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(175, 180, 190));
    const qreal pin = r.width() * 0.035;
    // Five pins span 22% to 78% of the width and four span 29% to 71%; the 0.14 pitch is shared
    // and the lower row is shifted by half of it.
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(
            QPointF(r.left() + r.width() * (0.22 + 0.14 * i), r.top() + r.height() * 0.35), pin,
            pin);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(
            QPointF(r.left() + r.width() * (0.29 + 0.14 * i), r.top() + r.height() * 0.68), pin,
            pin);
}

// An RJ45 socket, opening at the bottom, with its two port lamps.
void Rj45(QPainter& p, const QRectF& r, bool lit) {
    p.setPen(QPen(QColor(160, 168, 180), 1.2));
    p.setBrush(QColor(120, 128, 140));
    p.drawRoundedRect(r, 1.5, 1.5);
    const QRectF hole = r.adjusted(2.5, 2.5, -2.5, -2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(8, 9, 11));
    p.drawRect(hole);
    // The latch notch: a strip 36% of the socket's width, joined to the hole's bottom edge.
    p.drawRect(
        QRectF(r.center().x() - r.width() * 0.18, hole.bottom() - 0.5, r.width() * 0.36, 2.5));
    p.setBrush(QColor(200, 170, 60));
    for (int i = 0; i < 8; ++i)
        p.drawRect(QRectF(hole.left() + 2 + i * (hole.width() - 4) / 8, hole.top() + 1, 1, 3));
    // When the port is not lit, its lamps are dim versions of the same colours.
    const QColor green = lit ? QColor(90, 230, 110) : QColor(30, 60, 35);
    const QColor amber = lit ? QColor(255, 190, 50) : QColor(70, 55, 20);
    p.setBrush(green);
    p.drawRect(QRectF(hole.left() + 1, hole.bottom() - 4, 3, 2.5));
    p.setBrush(amber);
    p.drawRect(QRectF(hole.right() - 4, hole.bottom() - 4, 3, 2.5));
}

// A box seen slightly from above: top face, right side, front.
void Box(QPainter& p, qreal w, qreal h, qreal depth, qreal top, const QColor& light,
         const QColor& dark) {
    QPolygonF topFace;
    // The top face is a parallelogram whose back edge sits depth units to the right of and above
    // its front edge.
    topFace << QPointF(depth, top) << QPointF(w + depth, top) << QPointF(w, top + depth)
            << QPointF(0, top + depth);
    QLinearGradient tg(0, top, 0, top + depth);
    tg.setColorAt(0, light.lighter(150));
    tg.setColorAt(1, light.lighter(115));
    p.setPen(QPen(light.lighter(170), 0.8));
    p.setBrush(tg);
    p.drawPolygon(topFace);

    QPolygonF side;
    side << QPointF(w, top + depth) << QPointF(w + depth, top) << QPointF(w + depth, top + h)
         << QPointF(w, top + h + depth);
    p.setPen(QPen(dark.lighter(140), 0.8));
    p.setBrush(dark.darker(130));
    p.drawPolygon(side);

    QLinearGradient fg(0, top + depth, 0, top + depth + h);
    fg.setColorAt(0, light);
    fg.setColorAt(1, dark);
    p.setPen(QPen(light.lighter(160), 1));
    p.setBrush(fg);
    // The front is drawn last, so its rounded corners sit over the edges of the top face and side.
    p.drawRoundedRect(QRectF(0, top + depth, w, h), 3, 3);
}

}  // namespace

UnitPoints DrawUnit(Canvas& c, QPointF topLeft, qreal scale, UnitLeds leds) {
    constexpr qreal W = 240;
    constexpr qreal H = 70;
    constexpr qreal D = 12;
    UnitPoints points;
    // The width includes the side face's depth, and the height leaves 10 units under the box for
    // the shadow.
    points.bounds = Place(c, topLeft, W + D, D + H + 10, scale, "the unit");
    QPainter& p = c.P();
    p.save();
    p.translate(topLeft);
    p.scale(scale, scale);

    // The shadow is painted first so the box paints over it.
    Shadow(p, QPointF(W / 2 + D / 2, D + H + 5), W / 2 + 14, 6);
    Box(p, W, H, D, 0, QColor(66, 75, 92), QColor(30, 35, 45));
    // A blue stripe across the front, 9 units above its bottom edge.
    p.fillRect(QRectF(1, D + H - 9, W - 2, 3), QColor(42, 127, 224));

    QFont mark = Condensed(11, true);
    mark.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(mark);
    p.setPen(QColor(255, 255, 255, 225));
    p.drawText(QRectF(9, D + 4, 60, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VEXA"));

    p.setFont(Sans(8, true));
    // Four numbered serial sockets 33 units apart, each with its label above it.
    for (int i = 0; i < 4; ++i) {
        const qreal x = 8 + i * 33;
        p.setPen(QColor(175, 186, 202));
        p.drawText(QRectF(x, D + 19, 28, 10), Qt::AlignCenter, QString::number(i + 1));
        DSub(p, QRectF(x, D + 31, 28, 17));
    }
    // The network socket's lamps follow the link state.
    Rj45(p, QRectF(146, D + 27, 24, 22), leds.link);

    struct Lamp {
        qreal x;
        QColor colour;
        bool lit;
        const char* name;
    };
    // The LINK lamp is the yellow one, and its centre is returned as yellowLed.
    const Lamp lamps[] = {{182, QColor(90, 235, 110), leds.power, "PWR"},
                          {204, QColor(255, 208, 40), leds.link, "LINK"},
                          {226, QColor(80, 200, 255), leds.data, "DATA"}};
    p.setFont(Sans(7, true));
    for (const Lamp& lamp : lamps) {
        Led(p, QPointF(lamp.x, D + 13), 3.6, lamp.colour, lamp.lit);
        p.setPen(QColor(175, 186, 202));
        p.drawText(QRectF(lamp.x - 11, D + 19, 22, 10), Qt::AlignCenter, lamp.name);
    }

    const QPointF jack(224, D + 57);
    p.setPen(QPen(QColor(150, 158, 170), 1.2));
    p.setBrush(QColor(20, 22, 26));
    p.drawEllipse(jack, 6, 6);
    p.setBrush(QColor(190, 196, 206));
    p.setPen(Qt::NoPen);
    p.drawEllipse(jack, 1.6, 1.6);
    p.restore();

    // The centre of the network socket's bottom edge: 146 + 24 / 2 = 158 across and D + 27 + 22
    // down, where the socket opens.
    points.ethernet = Map(topLeft, scale, 158, D + 49);
    points.power = Map(topLeft, scale, jack.x(), jack.y());
    points.yellowLed = Map(topLeft, scale, 204, D + 13);
    return points;
}

SwitchPoints DrawSwitch(Canvas& c, QPointF topLeft, qreal scale) {
    constexpr qreal W = 190;
    constexpr qreal H = 40;
    constexpr qreal D = 10;
    constexpr qreal A = 40;  // room above for the antennas
    SwitchPoints points;
    // The antenna room A comes above the box, so in the drawing's units the box's top starts at A.
    points.bounds = Place(c, topLeft, W + D, A + D + H + 8, scale, "the switch");
    QPainter& p = c.P();
    p.save();
    p.translate(topLeft);
    p.scale(scale, scale);

    Shadow(p, QPointF(W / 2 + D / 2, A + D + H + 4), W / 2 + 12, 5);
    for (qreal x : {30.0, 170.0}) {
        // Each antenna leans outward: left for the one at 30, right for the one at 170. The thin
        // line one unit to the left is its highlight.
        const qreal lean = x < W / 2 ? -7 : 7;
        p.setPen(QPen(QColor(24, 27, 34), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, A + 6), QPointF(x + lean, 3));
        p.setPen(QPen(QColor(100, 110, 128), 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x - 1, A + 4), QPointF(x + lean - 1, 4));
    }
    Box(p, W, H, D, A, QColor(58, 70, 94), QColor(24, 29, 40));

    p.setFont(Sans(7, true));
    for (int i = 0; i < 5; ++i) {
        const QRectF port(14 + i * 34, A + D + 17, 24, 17);
        const bool uplink = i == 0;
        // Ports 0, 2 and 4 show as in use and are lit; port 0 is also the uplink and gets a blue
        // outline.
        const bool used = i == 0 || i == 2 || i == 4;
        Led(p, QPointF(port.center().x(), A + D + 9), 2.4, QColor(90, 235, 110), used);
        Rj45(p, port, used);
        if (uplink) {
            p.setPen(QPen(QColor(70, 150, 240), 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(port.adjusted(-2, -2, 2, 2), 2, 2);
        }
    }
    p.restore();

    // The bottom centre of port 2, the middle one: 14 + 2 × 34 + 12 = 94 across, at the port's
    // lower edge A + D + 34.
    points.port = Map(topLeft, scale, 14 + 2 * 34 + 12, A + D + 34);
    // The uplink and computer points sit on the box's side face, halfway through its depth, one
    // near its bottom and one near its top.
    points.uplink = Map(topLeft, scale, W + D / 2, A + D + H - 6);
    points.pc = Map(topLeft, scale, W + D / 2, A + D + 6);
    return points;
}

QRectF DrawComputer(Canvas& c, QPointF topLeft, qreal scale) {
    // 90 by 84 units: the 62-high monitor, its stand, and a base whose shadow reaches down to 84.
    const QRectF bounds = Place(c, topLeft, 90, 84, scale, "the computer");
    QPainter& p = c.P();
    p.save();
    p.translate(topLeft);
    p.scale(scale, scale);
    Shadow(p, QPointF(45, 80), 30, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 50, 62));
    p.drawRect(QRectF(40, 60, 10, 14));
    p.setBrush(QColor(60, 68, 84));
    p.drawRoundedRect(QRectF(22, 72, 46, 8), 3, 3);

    p.setPen(QPen(QColor(120, 132, 152), 1.2));
    p.setBrush(QColor(36, 42, 54));
    p.drawRoundedRect(QRectF(0, 0, 90, 62), 4, 4);
    QLinearGradient screen(0, 5, 0, 55);
    screen.setColorAt(0, QColor(44, 116, 214));
    screen.setColorAt(1, QColor(12, 40, 96));
    p.setPen(Qt::NoPen);
    p.setBrush(screen);
    p.drawRect(QRectF(5, 5, 80, 50));
    // The wizard itself, small, on the screen.
    p.setBrush(QColor(12, 20, 38));
    p.drawRect(QRectF(18, 14, 54, 32));
    p.setBrush(QColor(40, 124, 226));
    p.drawRect(QRectF(28, 14, 44, 7));
    p.setBrush(QColor(120, 190, 255));
    p.drawRect(QRectF(21, 18, 4, 7));
    p.setBrush(QColor(200, 215, 235));
    for (int i = 0; i < 3; ++i) p.drawRect(QRectF(30, 26 + i * 5, 36 - i * 8, 1.6));
    p.restore();
    return bounds;
}

QRectF DrawCloud(Canvas& c, QPointF topLeft, qreal scale) {
    const QRectF bounds = Place(c, topLeft, 96, 58, scale, "the cloud");
    QPainterPath cloud;
    cloud.addEllipse(QRectF(6, 22, 34, 34));
    cloud.addEllipse(QRectF(24, 4, 42, 42));
    cloud.addEllipse(QRectF(52, 14, 38, 38));
    cloud.addRoundedRect(QRectF(20, 32, 56, 24), 10, 10);
    // Winding fill followed by simplified merges the three circles and the rectangle into one
    // outline, so the pen strokes only the outside.
    cloud.setFillRule(Qt::WindingFill);
    cloud = cloud.simplified();
    QPainter& p = c.P();
    p.save();
    p.translate(topLeft);
    p.scale(scale, scale);
    QLinearGradient g(0, 4, 0, 56);
    g.setColorAt(0, QColor(78, 112, 166));
    g.setColorAt(1, QColor(34, 52, 86));
    p.setPen(QPen(QColor(140, 192, 252), 1.6));
    p.setBrush(g);
    p.drawPath(cloud);
    p.restore();
    return bounds;
}

OutletPoints DrawOutletWithAdapter(Canvas& c, QPointF topLeft, qreal scale) {
    OutletPoints points;
    // The plate is 92 high and the plug ends at 94; the claimed height of 112 also covers room
    // below that.
    points.bounds = Place(c, topLeft, 70, 112, scale, "the outlet");
    QPainter& p = c.P();
    p.save();
    p.translate(topLeft);
    p.scale(scale, scale);

    QLinearGradient plate(0, 0, 0, 92);
    plate.setColorAt(0, QColor(214, 219, 227));
    plate.setColorAt(1, QColor(164, 171, 182));
    p.setPen(QPen(QColor(120, 128, 140), 1));
    p.setBrush(plate);
    p.drawRoundedRect(QRectF(0, 0, 70, 92), 8, 8);
    p.setBrush(QColor(150, 156, 166));
    p.drawEllipse(QPointF(35, 8), 2.4, 2.4);
    p.setBrush(QColor(186, 192, 202));
    p.drawEllipse(QPointF(35, 48), 23, 23);

    QLinearGradient brick(0, 30, 0, 86);
    brick.setColorAt(0, QColor(66, 70, 80));
    brick.setColorAt(1, QColor(22, 24, 30));
    p.setPen(QPen(QColor(100, 106, 118), 1));
    p.setBrush(brick);
    p.drawRoundedRect(QRectF(13, 30, 44, 56), 6, 6);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.drawLine(QPointF(17, 34), QPointF(53, 34));
    // The adapter's lamp is always drawn lit.
    Led(p, QPointF(35, 44), 2.4, QColor(90, 235, 110), true);
    p.setFont(Sans(7, true));
    p.setPen(QColor(175, 186, 202));
    p.drawText(QRectF(13, 56, 44, 12), Qt::AlignCenter, QStringLiteral("12V DC"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 32, 38));
    p.drawRoundedRect(QRectF(29, 84, 12, 10), 2, 2);
    p.restore();
    // The bottom centre of the adapter's plug, which ends at 84 + 10 = 94.
    points.cable = Map(topLeft, scale, 35, 94);
    return points;
}

void DrawCable(Canvas& c, const QPainterPath& path, Cable kind) {
    // The path is in canvas coordinates. It is grown by 4 on each side, more than half the widest
    // pen (7), so the round caps and joins fall inside.
    c.Claim(path.boundingRect().adjusted(-4, -4, 4, 4).toAlignedRect(), "a cable");
    QPainter& p = c.P();
    p.save();
    p.setBrush(Qt::NoBrush);
    // A network cable is a dark outline, a blue core and a thin light line shifted up and to the
    // left. A power cable is a grey outline round a dark core.
    if (kind == Cable::Network) {
        p.setPen(QPen(QColor(10, 34, 74), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.setPen(QPen(QColor(46, 134, 228), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.setPen(QPen(QColor(150, 205, 255, 150), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path.translated(-0.8, -0.8));
    } else {
        p.setPen(QPen(QColor(120, 128, 140), 6.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.setPen(QPen(QColor(28, 30, 36), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    p.restore();
}

void DrawNetworkPlug(Canvas& c, QPointF at, qreal scale) {
    QPainter& p = c.P();
    p.save();
    // Drawn around at and scaled: a translucent body 22 by 15 with the blue cable boot below it.
    p.translate(at);
    p.scale(scale, scale);
    p.setPen(QPen(QColor(225, 238, 252, 200), 1));
    p.setBrush(QColor(190, 215, 240, 130));
    p.drawRoundedRect(QRectF(-11, -9, 22, 15), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 116, 210));
    p.drawRoundedRect(QRectF(-7, 5, 14, 8), 2, 2);
    p.restore();
}

void DrawArrow(Canvas& c, const QPainterPath& path, const QColor& colour, qreal width) {
    c.Claim(
        path.boundingRect().adjusted(-3 * width, -3 * width, 3 * width, 3 * width).toAlignedRect(),
        "an arrow");
    const QPointF tip = path.pointAtPercent(1);
    const qreal angle = qDegreesToRadians(path.angleAtPercent(1));
    // angleAtPercent counts degrees anticlockwise with y pointing up, so the sine is negated to
    // get a direction in the painter's y-down coordinates.
    const QPointF dir(std::cos(angle), -std::sin(angle));
    const QPointF normal(-dir.y(), dir.x());
    const qreal length = 4.5 * width;
    QPolygonF head;
    // The head runs tip, one barb, a notch 0.75 lengths back, then the other barb. With width 2
    // the head is 9 long and its barbs sit 4.95 off the line.
    head << tip << tip - dir * length + normal * length * 0.55 << tip - dir * length * 0.75
         << tip - dir * length - normal * length * 0.55;

    QPainter& p = c.P();
    p.save();
    QColor glow = colour;
    glow.setAlpha(60);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(glow, width + 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    // The shaft stops short of the tip so its round end does not blunt it.
    const qreal cut = path.percentAtLength(std::max<qreal>(0, path.length() - length * 0.7));
    QPainterPath shaft;
    const int steps = 40;
    shaft.moveTo(path.pointAtPercent(0));
    // Sampling 40 points up to the cut gives a shaft that follows the path's curve as a polyline.
    for (int i = 1; i <= steps; ++i) shaft.lineTo(path.pointAtPercent(cut * i / steps));
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(shaft);
    p.setPen(QPen(colour, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    // The head is filled, and outlined with a 1-unit pen of the same colour.
    p.drawPolygon(head);
    p.restore();
}

void DrawClock(Canvas& c, QPointF centre, qreal r) {
    // Claims a square of side 2r + 6 around the centre.
    c.Claim(QRectF(centre - QPointF(r + 3, r + 3), QSizeF(2 * r + 6, 2 * r + 6)).toAlignedRect(),
            "the clock");
    QPainter& p = c.P();
    p.save();
    p.setPen(Qt::NoPen);
    QRadialGradient halo(centre, r * 1.45);
    halo.setColorAt(0.6, QColor(61, 155, 255, 90));
    halo.setColorAt(1, QColor(61, 155, 255, 0));
    p.setBrush(halo);
    p.drawEllipse(centre, r * 1.45, r * 1.45);

    QRadialGradient face(centre - QPointF(r * 0.3, r * 0.3), r * 1.3);
    face.setColorAt(0, QColor(30, 50, 86));
    face.setColorAt(1, QColor(8, 16, 32));
    p.setBrush(face);
    QLinearGradient ring(centre - QPointF(0, r), centre + QPointF(0, r));
    ring.setColorAt(0, QColor(140, 205, 255));
    ring.setColorAt(1, QColor(28, 96, 196));
    // The ring's pen is 11% of the radius, light at the top and darker at the bottom.
    p.setPen(QPen(QBrush(ring), r * 0.11));
    p.drawEllipse(centre, r, r);

    // The sweep behind the minute hand: the search going round.
    QConicalGradient sweep(centre, 90);
    sweep.setColorAt(0, QColor(120, 200, 255, 150));
    sweep.setColorAt(0.3, QColor(120, 200, 255, 0));
    sweep.setColorAt(1, QColor(120, 200, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sweep);
    // Qt pie angles are in sixteenths of a degree: the pie starts at 12 o'clock and the negative
    // span runs 300 degrees clockwise. The conical gradient also starts at 12 o'clock and fades
    // out over the first 30% of its anticlockwise turn.
    p.drawPie(QRectF(centre - QPointF(r * 0.86, r * 0.86), QSizeF(r * 1.72, r * 1.72)), 90 * 16,
              -300 * 16);

    for (int i = 0; i < 12; ++i) {
        const qreal a = qDegreesToRadians(i * 30.0);
        // (sin, -cos) measures angles clockwise from 12 o'clock in y-down coordinates, so i = 3 is
        // the 3 o'clock tick.
        const QPointF d(std::sin(a), -std::cos(a));
        const bool major = i % 3 == 0;
        p.setPen(
            QPen(QColor(180, 214, 250), major ? r * 0.07 : r * 0.04, Qt::SolidLine, Qt::RoundCap));
        // The ticks at 12, 3, 6 and 9 are thicker and start nearer the centre, at 0.66 radii
        // instead of 0.72.
        p.drawLine(centre + d * r * (major ? 0.66 : 0.72), centre + d * r * 0.82);
    }
    auto hand = [&](qreal degrees, qreal length, qreal width) {
        const qreal a = qDegreesToRadians(degrees);
        p.setPen(QPen(QColor(250, 252, 255), width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre, centre + QPointF(std::sin(a), -std::cos(a)) * length);
    };
    // A short thick hand at 10 o'clock and a long thin one at 2 o'clock.
    hand(300, r * 0.45, r * 0.09);
    hand(60, r * 0.66, r * 0.06);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 200, 255));
    p.drawEllipse(centre, r * 0.08, r * 0.08);
    p.restore();
}

void DrawCheck(Canvas& c, QPointF centre, qreal r) {
    c.Claim(QRectF(centre - QPointF(r + 3, r + 3), QSizeF(2 * r + 6, 2 * r + 6)).toAlignedRect(),
            "the check mark");
    QPainter& p = c.P();
    p.save();
    p.setPen(Qt::NoPen);
    QRadialGradient halo(centre, r * 1.5);
    halo.setColorAt(0.6, QColor(70, 220, 130, 80));
    halo.setColorAt(1, QColor(70, 220, 130, 0));
    p.setBrush(halo);
    p.drawEllipse(centre, r * 1.5, r * 1.5);
    p.setBrush(QColor(10, 40, 28));
    p.setPen(QPen(QColor(96, 226, 150), r * 0.1));
    p.drawEllipse(centre, r, r);
    QPainterPath tick;
    // The tick's two strokes meet below and to the left of the centre.
    tick.moveTo(centre + QPointF(-0.45 * r, 0.02 * r));
    tick.lineTo(centre + QPointF(-0.12 * r, 0.34 * r));
    tick.lineTo(centre + QPointF(0.47 * r, -0.32 * r));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(245, 255, 248), r * 0.17, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.restore();
}

void DrawWirelessSketch(Canvas& c, QPointF centre, qreal size) {
    c.Claim(
        QRectF(centre - QPointF(size, size * 1.1), QSizeF(2 * size, size * 1.3)).toAlignedRect(),
        "the wireless mark");
    // A fixed seed: the wobble is part of the drawing, the same at every build.
    std::uint32_t seed = 20240611u;
    // Each call advances the seed by one linear congruential step and returns a value in [-0.5,
    // 0.5). The strokes take their wobble in call order, so adding or moving a call changes every
    // stroke after it.
    auto wobble = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return ((seed >> 8) % 1000) / 1000.0 - 0.5;
    };
    QPainter& p = c.P();
    p.save();
    const QColor pencil(236, 226, 160);
    p.setBrush(Qt::NoBrush);
    for (int k = 1; k <= 3; ++k) {
        // Three arcs at 0.58, 0.88 and 1.18 sizes out, each a quarter turn from 45 to 135 degrees.
        const qreal radius = size * (0.28 + 0.3 * k);
        // Each arc is drawn twice with fresh wobble, once thick and once thin.
        for (int stroke = 0; stroke < 2; ++stroke) {
            QPainterPath arc;
            const int steps = 18;
            for (int i = 0; i <= steps; ++i) {
                // Angles wobble by up to 2 degrees and radii by up to 1.1 units; y is negated so
                // the arcs rise above the centre.
                const qreal a = qDegreesToRadians(45.0 + 90.0 * i / steps + wobble() * 4);
                const qreal rr = radius + wobble() * 2.2;
                const QPointF pt = centre + QPointF(std::cos(a) * rr, -std::sin(a) * rr);
                if (i == 0)
                    arc.moveTo(pt);
                else
                    arc.lineTo(pt);
            }
            p.setPen(
                QPen(pencil, stroke == 0 ? 2.4 : 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(arc);
        }
    }
    p.setPen(QPen(pencil, 2));
    p.setBrush(QColor(236, 226, 160, 160));
    // The centre dot shifts by less than half a unit each way.
    p.drawEllipse(centre + QPointF(wobble(), wobble()), size * 0.1, size * 0.1);
    p.restore();
}

}  // namespace art
