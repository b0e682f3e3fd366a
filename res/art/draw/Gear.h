#pragma once
// Drawings of the equipment the steps talk about. Each is placed by its
// top-left corner and a scale, claims its bounds on the canvas and returns
// the points other drawings (cables, arrows) attach to.

#include "res/art/draw/Look.h"

#include <QPainterPath>
#include <QPointF>

namespace art {

struct UnitLeds {
    bool power = false;
    bool link = false;  // the yellow one: lit when the network cable is good
    bool data = false;
};

struct UnitPoints {
    QRectF bounds;
    QPointF ethernet;   // bottom of the network socket
    QPointF power;      // centre of the power socket
    QPointF yellowLed;  // centre of the link LED
};

// The VEXA unit, front view: four serial ports, the network socket, the
// three LEDs and the power socket. Nominal size 252 x 92 at scale 1.
UnitPoints DrawUnit(Canvas& c, QPointF topLeft, qreal scale, UnitLeds leds);

struct SwitchPoints {
    QRectF bounds;
    QPointF port;    // bottom of a free port, where the unit's cable goes
    QPointF uplink;  // top right corner, where the uplink leaves
    QPointF pc;      // the side towards the computer
};

// A small router/switch with two antennas and five ports, the first marked
// as the uplink. Nominal size 200 x 92.
SwitchPoints DrawSwitch(Canvas& c, QPointF topLeft, qreal scale);

// A monitor standing for this computer. Nominal size 90 x 84.
QRectF DrawComputer(Canvas& c, QPointF topLeft, qreal scale);

// A cloud standing for the uplink. Nominal size 96 x 58.
QRectF DrawCloud(Canvas& c, QPointF topLeft, qreal scale);

struct OutletPoints {
    QRectF bounds;
    QPointF cable;  // where the adapter's cable leaves it
};

// A wall outlet with the power adapter plugged in. Nominal size 70 x 112.
OutletPoints DrawOutletWithAdapter(Canvas& c, QPointF topLeft, qreal scale);

// A cable along path: network (blue) or power (dark grey).
enum class Cable { Network, Power };
void DrawCable(Canvas& c, const QPainterPath& path, Cable kind);

// A plug sitting in a socket whose bottom centre is at.
void DrawNetworkPlug(Canvas& c, QPointF at, qreal scale);

// A line with an arrowhead at its end.
void DrawArrow(Canvas& c, const QPainterPath& path, const QColor& colour, qreal width = 3);

// A clock face with a sweep, the search pictures' symbol. Centre and radius.
void DrawClock(Canvas& c, QPointF centre, qreal radius);

// A ring with a check mark.
void DrawCheck(Canvas& c, QPointF centre, qreal radius);

// A hand-drawn wireless mark: three wobbly arcs over a dot.
void DrawWirelessSketch(Canvas& c, QPointF centre, qreal size);

}  // namespace art
