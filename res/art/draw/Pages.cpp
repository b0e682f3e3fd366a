/*
 * Draws the setup wizard's step pictures and its two search popups, each on its own Canvas named
 * by its picture id, from that picture's words. Each drawing function builds its Canvas, sets
 * keep-outs, draws the ground or step frame, then places drawings and texts. Every claimed
 * rectangle is checked against the keep-outs and the earlier claims, and Finish returns the image.
 * Paragraph, Pieces and Caption share the placing rules: Pieces checks that the words have exactly
 * as many pieces as the drawing has places for. DrawPictures draws them in a fixed order and
 * reuses the configure image as the base of the draft.
 */
#include "res/art/draw/Pages.h"

#include "res/art/draw/Gear.h"
#include "res/art/draw/Look.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>

namespace art {

namespace {

// Sizes in the picture's own coordinates; the scale passed to Canvas multiplies the pixels, not
// these numbers.
constexpr int PAGE_W = 600;
constexpr int PAGE_H = 400;
constexpr int POPUP_W = 310;
constexpr int POPUP_H = 178;

// Body text of the step pictures, from top down to at most bottom; returns
// where the next paragraph may start.
int Paragraph(Canvas& c, int top, const QString& text, int bottom = 180,
              const QFont& font = Sans(14), const QColor& colour = colour::TEXT,
              int right = BODY_RIGHT) {
    // The box runs from BODY_LEFT to right and from top down to bottom, so a paragraph too long
    // for that height fails in Canvas::Text rather than running on.
    const QRect used =
        c.Text(QRect(BODY_LEFT, top, right - BODY_LEFT, bottom - top), text, font, colour);
    // QRect::bottom() is the last row taken, so a text taking 34 rows from 84 ends at 117, and the
    // next paragraph starts at 126, leaving 8 empty rows.
    return used.bottom() + 9;
}

// The picture's pieces of one kind (paragraphs, captions), which its drawing
// places one by one: there must be as many as it has places for.
const std::vector<std::string>& Pieces(const Canvas& c, const std::vector<std::string>& pieces,
                                       std::size_t count, const char* what) {
    // Thrown here directly rather than through the Canvas, so a count mismatch is raised whatever
    // CollectLayoutErrors is set to.
    if (pieces.size() != count)
        throw LayoutError("picture " + std::to_string(c.Id()) + ": " + std::to_string(count) + " " +
                          what + " have their places, its words have " +
                          std::to_string(pieces.size()));
    return pieces;
}

// A caption centred on a drawing's middle, one line, as wide as it needs
// (at least width). above: over the drawing rather than under it.
void Caption(Canvas& c, const QRectF& drawing, const QString& text, int width = 120,
             bool above = false) {
    // A caption above gets a 16-row box starting 18 above the drawing, so it ends 2 rows clear;
    // one below starts 2 rows under the drawing's bottom.
    const int top = above ? qRound(drawing.top()) - 18 : qRound(drawing.bottom()) + 2;
    // Centred on the drawing: with centre x 200 and width 120 the box runs from 140 to 259.
    const QRect box(qRound(drawing.center().x()) - width / 2, top, width, 16);
    const int flags = Qt::AlignHCenter | Qt::AlignTop;
    const QFont font = Condensed(12);
    // RoomFor widens the box equally both ways only when the text is wider than width; otherwise
    // the box stays as computed.
    c.Text(RoomFor(box, text, font, flags, Qt::AlignHCenter), text, font, colour::SOFT_TEXT, flags);
}

// --- 132 ---------------------------------------------------------------

constexpr int PANEL_W = 204;

// The welcome page's left panel, 204 wide and the full page high: a gradient, rings and dots, the
// emblem, then the name and tag line from the words' marks.
void DrawLogoPanel(Canvas& c) {
    QPainter& p = c.P();
    const QRect panel(0, 0, PANEL_W, PAGE_H);
    QLinearGradient g(panel.topLeft(), panel.bottomLeft());
    g.setColorAt(0, QColor(18, 64, 140));
    g.setColorAt(0.55, QColor(8, 32, 78));
    g.setColorAt(1, QColor(4, 14, 36));
    p.fillRect(panel, g);

    const QPointF emblem(PANEL_W / 2.0, 136);
    // Clipped to the panel because the rings grow to radius 62 + 10 * 22 = 282 and would otherwise
    // spill over the text side; their alpha falls from 60 to 10 outwards.
    p.save();
    p.setClipRect(panel);
    for (int i = 0; i < 11; ++i) {
        const qreal r = 62 + i * 22;
        p.setPen(QPen(QColor(130, 196, 255, std::max(8, 60 - i * 5)), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(emblem, r, r);
    }
    p.setPen(Qt::NoPen);
    for (int y = 300; y < PAGE_H; y += 12)
        for (int x = 8; x < PANEL_W; x += 12) {
            // The dots get brighter downwards: alpha 12 at y 300, 28 at y 396.
            p.setBrush(QColor(130, 196, 255, 12 + (y - 300) / 6));
            p.drawEllipse(QPointF(x, y), 1.1, 1.1);
        }
    p.restore();

    // The emblem: a hexagon with a monitoring trace running through it.
    QPolygonF hexagon;
    for (int i = 0; i < 6; ++i) {
        const qreal a = qDegreesToRadians(90.0 + 60.0 * i);
        // The sine is negated because y grows downwards, so the first vertex (90 degrees) lies
        // straight above the centre, at (102, 90).
        hexagon << emblem + QPointF(std::cos(a), -std::sin(a)) * 46;
    }
    // The hexagon's bounding box is claimed so no text can be placed over the emblem.
    c.Claim(hexagon.boundingRect().toAlignedRect(), "the emblem");
    QRadialGradient inside(emblem, 46);
    inside.setColorAt(0, QColor(40, 120, 230, 140));
    inside.setColorAt(1, QColor(8, 30, 80, 200));
    QLinearGradient rim(emblem - QPointF(0, 46), emblem + QPointF(0, 46));
    rim.setColorAt(0, QColor(235, 246, 255));
    rim.setColorAt(1, QColor(90, 170, 255));
    p.setPen(QPen(QBrush(rim), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(inside);
    p.drawPolygon(hexagon);
    QPainterPath trace;
    const QPointF o = emblem;
    trace.moveTo(o + QPointF(-34, 4));
    trace.lineTo(o + QPointF(-14, 4));
    trace.lineTo(o + QPointF(-7, -22));
    trace.lineTo(o + QPointF(3, 26));
    trace.lineTo(o + QPointF(11, -8));
    trace.lineTo(o + QPointF(16, 4));
    trace.lineTo(o + QPointF(34, 4));
    p.setBrush(Qt::NoBrush);
    // The trace is stroked twice, wide and translucent first, then thin and white on top, which
    // gives it its glow.
    p.setPen(QPen(QColor(61, 155, 255, 110), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(trace);
    p.setPen(QPen(QColor(245, 250, 255), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(trace);

    const std::vector<std::string>& marks = c.Words().marks;
    // marks[0] is the glowing name, marks[1] the tag line; any other count stops here.
    if (marks.size() != 2) throw LayoutError("picture 132: the panel has a name and a tag line");
    QFont word = Sans(44, true);
    word.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    c.GlowText(QRect(0, 196, PANEL_W, 56), Q(marks[0]), word, QColor(245, 250, 255), colour::GLOW,
               7);
    QFont tag = Condensed(11, true);
    tag.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    // Room for a second line, which a longer tag line in another language
    // may need; the dots below start lower.
    c.Text(QRect(0, 254, PANEL_W, 34), Q(marks[1]), tag, colour::LIGHT_BLUE,
           Qt::AlignHCenter | Qt::AlignTop);

    // A quiet trace along the foot of the panel, echoing the emblem.
    QPainterPath foot;
    foot.moveTo(0, 336);
    // Offsets from the baseline at y 336; the 21 points are spread evenly so that x steps by 204 /
    // 20 = 10.2 and the last lands on the panel's edge.
    const qreal beats[] = {0, 0, -6, 10, -3, 0, 0, 0, 0, -14, 22, -8, 0, 0, 0, -5, 8, 0, 0, 0, 0};
    const int n = sizeof beats / sizeof beats[0];
    for (int i = 0; i < n; ++i) foot.lineTo(i * PANEL_W / (n - 1.0), 336 + beats[i]);
    p.setPen(QPen(QColor(110, 190, 255, 120), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(foot);

    QLinearGradient edge(0, 0, 0, PAGE_H);
    edge.setColorAt(0, colour::EDGE);
    edge.setColorAt(1, QColor(96, 176, 255, 40));
    // A 2-pixel lit edge at the panel's right side, then a 12-pixel shadow fading out to the right
    // over the text side.
    p.fillRect(QRect(PANEL_W - 2, 0, 2, PAGE_H), edge);
    QLinearGradient shade(PANEL_W, 0, PANEL_W + 12, 0);
    shade.setColorAt(0, QColor(0, 0, 0, 120));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRect(PANEL_W, 0, 12, PAGE_H), shade);
}

QImage Welcome(int scale) {
    Canvas c(132, PAGE_W, PAGE_H, scale);
    const res::PictureWords& words = c.Words();
    // The keep-out goes in before anything is drawn, so any text later placed over the buttons
    // fails.
    KeepOutWizardButtons(c);
    DrawGround(c, c.Rect());
    DrawLogoPanel(c);

    // The text column starts right of the panel and its 12-pixel shadow (204 + 12 = 216).
    const int left = 232;
    const int right = 584;
    c.GlowText(QRect(left, 38, right - left, 48), Q(words.title), Condensed(36, true),
               colour::LIGHT_BLUE, colour::GLOW, 5, Qt::AlignLeft | Qt::AlignVCenter);
    QLinearGradient rule(left, 0, right, 0);
    rule.setColorAt(0, QColor(138, 200, 255, 180));
    rule.setColorAt(1, QColor(138, 200, 255, 0));
    c.P().fillRect(QRect(left, 92, right - left, 1), rule);

    // Down to just above the button row, for a language that needs more
    // lines than English.
    const int bottom = res::WIZARD_BUTTONS.y - 4;
    const std::vector<std::string>& body = words.body;
    if (body.size() != 3) throw LayoutError("picture 132: three paragraphs");
    const QFont fonts[3] = {Sans(17), Sans(13), Sans(13)};
    const QColor colours[3] = {colour::LIGHT_BLUE, QColor(170, 212, 250), colour::LIGHT_BLUE};
    // 14 pixels between the paragraphs, less where they need the room.
    int height = 0;
    for (int i = 0; i < 3; ++i) height += TextHeight(right - left, Q(body[i]), fonts[i]);
    // Half the room left over after the three paragraphs, held between 6 and 14: with 200 rows
    // from 108 to bottom, texts totalling 150 give 25, clamped to 14, and texts totalling 180 give
    // 10.
    const int gap = std::clamp((bottom - 108 - height) / 2, 6, 14);
    int y = 108;
    // Each box reaches down to bottom, so only the last paragraph's overrun can fail; each next
    // one starts gap rows under what the previous took.
    for (int i = 0; i < 3; ++i)
        y = c.Text(QRect(left, y, right - left, bottom - y), Q(body[i]), fonts[i], colours[i])
                .bottom() +
            gap;
    return c.Finish();
}

// --- 133 to 136 ----------------------------------------------------------

QImage Connect(int scale) {
    Canvas c(133, PAGE_W, PAGE_H, scale);
    // The frame comes first: it marks the button row as keep-out and claims the column and band
    // before the body text is placed.
    DrawStepFrame(c);
    const std::vector<std::string>& body = Pieces(c, c.Words().body, 2, "paragraphs");
    const std::vector<std::string>& captions = Pieces(c, c.Words().captions, 4, "captions");
    int y = Paragraph(c, BODY_TOP, Q(body[0]));
    Paragraph(c, y, Q(body[1]));

    // The drawing helpers return their bounds for captions and their port points for cables and
    // arrows.
    const UnitPoints unit = DrawUnit(c, QPointF(122, 262), 0.7, UnitLeds{});
    Caption(c, unit.bounds, Q(captions[0]));
    const SwitchPoints sw = DrawSwitch(c, QPointF(318, 226), 0.8);
    Caption(c, sw.bounds, Q(captions[1]), 120, true);

    QPainterPath cable;
    // The cable starts and ends 8 below the two ports; the plugs are painted after it, so they lie
    // over its ends.
    cable.moveTo(unit.ethernet + QPointF(0, 8));
    cable.cubicTo(unit.ethernet + QPointF(0, 40), sw.port + QPointF(-30, 42),
                  sw.port + QPointF(0, 8));
    DrawCable(c, cable, Cable::Network);
    DrawNetworkPlug(c, unit.ethernet, 0.7);
    DrawNetworkPlug(c, sw.port, 0.8);

    const QRectF pc = DrawComputer(c, QPointF(504, 158), 0.8);
    Caption(c, pc, Q(captions[2]), 90);
    const QRectF cloud = DrawCloud(c, QPointF(506, 272), 0.8);
    Caption(c, cloud, Q(captions[3]), 80);

    const QColor arrowColour(120, 200, 255);
    QPainterPath toPc;
    toPc.moveTo(sw.pc + QPointF(6, -2));
    toPc.cubicTo(sw.pc + QPointF(16, -50), QPointF(pc.left() - 24, pc.top() + 26),
                 QPointF(pc.left() - 4, pc.top() + 26));
    // Arrows run from the switch's PC and uplink points to just left of the computer and the
    // cloud, so they follow those drawings if they move.
    DrawArrow(c, toPc, arrowColour);
    QPainterPath toUplink;
    toUplink.moveTo(sw.uplink + QPointF(6, 0));
    toUplink.cubicTo(sw.uplink + QPointF(16, 0), QPointF(cloud.left() - 16, cloud.center().y() + 4),
                     QPointF(cloud.left() - 3, cloud.center().y() + 4));
    DrawArrow(c, toUplink, arrowColour);
    return c.Finish();
}

QImage PowerUp(int scale) {
    Canvas c(134, PAGE_W, PAGE_H, scale);
    DrawStepFrame(c);
    const std::vector<std::string>& body = Pieces(c, c.Words().body, 2, "paragraphs");
    const std::vector<std::string>& captions = Pieces(c, c.Words().captions, 3, "captions");
    int y = Paragraph(c, BODY_TOP, Q(body[0]));
    // The second paragraph here may reach y 190 instead of the default 180.
    Paragraph(c, y, Q(body[1]), 190);

    const OutletPoints outlet = DrawOutletWithAdapter(c, QPointF(128, 200), 1.0);
    Caption(c, outlet.bounds, Q(captions[0]), 90);
    const UnitPoints unit = DrawUnit(c, QPointF(252, 232), 0.9, UnitLeds{true, true, true});
    // The unit's caption sits 20 rows above the unit, left-aligned to it, and widens only to the
    // right.
    const QRect unitCaption(qRound(unit.bounds.left()), qRound(unit.bounds.top()) - 20, 200, 16);
    c.Text(RoomFor(unitCaption, Q(captions[1]), Condensed(12), Qt::AlignLeft, Qt::AlignLeft),
           Q(captions[1]), Condensed(12), colour::SOFT_TEXT, Qt::AlignLeft | Qt::AlignTop);

    QPainterPath power;
    power.moveTo(outlet.cable);
    power.cubicTo(outlet.cable + QPointF(0, 34), unit.power + QPointF(40, 60),
                  unit.power + QPointF(14, 0));
    // A short straight end so the cable enters the power socket level.
    power.lineTo(unit.power + QPointF(6, 0));
    DrawCable(c, power, Cable::Power);

    QPainterPath network;
    network.moveTo(unit.ethernet + QPointF(0, 8));
    network.cubicTo(unit.ethernet + QPointF(0, 44), QPointF(520, 316), QPointF(540, 280));
    network.lineTo(QPointF(560, 246));
    DrawCable(c, network, Cable::Network);
    DrawNetworkPlug(c, unit.ethernet, 0.9);
    // The caption box for the switch the network cable runs off to; the cable ends at (560, 246),
    // just under it.
    const QRect switchCaption(500, 220, 84, 20);
    c.Text(
        RoomFor(switchCaption, Q(captions[2]), Condensed(12), Qt::AlignHCenter, Qt::AlignHCenter),
        Q(captions[2]), Condensed(12), colour::SOFT_TEXT, Qt::AlignHCenter | Qt::AlignTop);
    return c.Finish();
}

// Shared by pictures 135 and 136, which differ only in the words looked up by id.
QImage CheckLed(int id, int scale) {
    Canvas c(id, PAGE_W, PAGE_H, scale);
    DrawStepFrame(c);
    const std::vector<std::string>& body = Pieces(c, c.Words().body, 2, "paragraphs");
    const std::vector<std::string>& captions = Pieces(c, c.Words().captions, 1, "captions");
    int y = Paragraph(c, BODY_TOP, Q(body[0]));
    Paragraph(c, y, Q(body[1]));

    const UnitPoints unit = DrawUnit(c, QPointF(130, 206), 1.28, UnitLeds{true, true, false});
    QPainterPath cable;
    cable.moveTo(unit.ethernet + QPointF(0, 10));
    cable.cubicTo(unit.ethernet + QPointF(0, 36), unit.ethernet + QPointF(60, 40),
                  QPointF(470, 336));
    DrawCable(c, cable, Cable::Network);
    DrawNetworkPlug(c, unit.ethernet, 1.28);

    // Room for a third line below, and to the left, towards the LED it
    // points at, for a longer caption.
    const QRect label = RoomFor(QRect(452, 168, 130, 54), Q(captions[0]), Condensed(13, true),
                                Qt::AlignHCenter, Qt::AlignRight);
    // With Qt::AlignRight as grow, RoomFor keeps the box's right edge at 582 and widens it
    // leftwards, towards the LED.
    c.Text(label, Q(captions[0]), Condensed(13, true), QColor(255, 214, 80),
           Qt::AlignHCenter | Qt::AlignTop);
    QPainterPath arrow;
    // The arrow starts from the label's actual left edge, so a widened label pulls the arrow's
    // start along with it.
    arrow.moveTo(QPointF(label.left() + 4, label.top() + 14));
    arrow.cubicTo(QPointF(label.left() - 60, label.top() + 10), unit.yellowLed + QPointF(10, -50),
                  unit.yellowLed + QPointF(2, -10));
    DrawArrow(c, arrow, QColor(255, 208, 60), 3);
    return c.Finish();
}

// --- 137 to 139, 142 -------------------------------------------------------

QImage Found(int scale) {
    Canvas c(137, PAGE_W, PAGE_H, scale);
    // The device list's area is kept out before the frame and the single line are placed.
    c.KeepOut(AreaRect(res::DEVICE_LIST), "device list");
    DrawStepFrame(c);
    const std::vector<std::string>& body = Pieces(c, c.Words().body, 1, "paragraphs");
    c.Text(QRect(130, 328, 445, 22), Q(body[0]), Sans(14), colour::TEXT,
           Qt::AlignLeft | Qt::AlignVCenter);
    return c.Finish();
}

void KeepOutSettingsForm(Canvas& c) { c.KeepOut(AreaRect(res::SETTINGS_FORM), "settings form"); }

QImage Configure(int scale) {
    Canvas c(138, PAGE_W, PAGE_H, scale);
    KeepOutSettingsForm(c);
    DrawStepFrame(c);
    return c.Finish();
}

// The configure picture with a pencilled idea for a wireless page on it.
QImage WirelessDraft(const QImage& configure) {
    // When picture 138 has no words, the base is taken to show no texts.
    const res::PictureWords* base = res::FindPictureWords(138);
    // Drawn over the configure image at that image's scale, which already shows picture 138's
    // texts.
    Canvas c(142, configure, base ? res::DrawnTexts(*base) : std::vector<std::string>());
    const std::vector<std::string>& captions = Pieces(c, c.Words().captions, 1, "captions");
    // The new Canvas knows none of the base's zones, so the keep-outs are set again before
    // anything is placed.
    KeepOutWizardButtons(c);
    KeepOutSettingsForm(c);
    DrawWirelessSketch(c, QPointF(196, 340), 44);
    QFont hand = Condensed(15);
    hand.setItalic(true);
    c.Text(QRect(250, 300, 124, 44), Q(captions[0]), hand, QColor(236, 226, 160));
    return c.Finish();
}

QImage Completed(int scale) {
    Canvas c(139, PAGE_W, PAGE_H, scale);
    DrawStepFrame(c);
    // Three paragraphs, then the support line's heading and number.
    const std::vector<std::string>& body = Pieces(c, c.Words().body, 5, "paragraphs");
    // The text column stops at 452, leaving room for the check mark drawn at x 520.
    const int right = 452;
    int y = BODY_TOP;
    for (int i = 0; i < 3; ++i) y = Paragraph(c, y, Q(body[i]), 350, Sans(14), colour::TEXT, right);
    // The heading goes 4 rows below where a next paragraph could start; its bottom() is used
    // without a gap, and the number follows 2 rows lower.
    y = c.Text(QRect(BODY_LEFT, y + 4, right - BODY_LEFT, 20), Q(body[3]), Condensed(13, true),
               colour::SOFT_TEXT)
            .bottom();
    c.Text(QRect(BODY_LEFT, y + 2, right - BODY_LEFT, 30), Q(body[4]), Sans(22, true),
           colour::TEXT);
    DrawCheck(c, QPointF(520, 160), 42);
    return c.Finish();
}

// --- 140, 141 ----------------------------------------------------------------

QImage Popup(int id, int scale) {
    Canvas c(id, POPUP_W, POPUP_H, scale);
    const res::PictureWords& words = c.Words();
    const std::vector<std::string>& body = Pieces(c, words.body, 2, "paragraphs");
    // A popup's single mark is drawn at the band's right end.
    if (words.marks.size() != 1) throw LayoutError("a search picture has one mark");
    c.KeepOut(AreaRect(res::POPUP_BUTTONS), "popup buttons");
    // 4-pixel strips along the right and bottom edges, where the window frame lies.
    c.KeepOut(QRect(POPUP_W - 4, 0, 4, POPUP_H), "window frame");
    c.KeepOut(QRect(0, POPUP_H - 4, POPUP_W, 4), "window frame");
    DrawGround(c, c.Rect());

    QPainter& p = c.P();
    const QRect band(0, 0, POPUP_W, 30);
    QLinearGradient g(band.topLeft(), band.topRight());
    g.setColorAt(0, colour::BAND_DARK);
    g.setColorAt(0.6, colour::BAND_LIGHT);
    g.setColorAt(1, QColor(22, 86, 178));
    p.fillRect(band, g);
    QLinearGradient gloss(band.topLeft(), band.bottomLeft());
    gloss.setColorAt(0, QColor(255, 255, 255, 40));
    gloss.setColorAt(0.5, QColor(255, 255, 255, 6));
    // Stops at 0.5 and 0.51 make a sharp change halfway down the band, from a light upper half to
    // a shaded lower half.
    gloss.setColorAt(0.51, QColor(0, 0, 0, 0));
    gloss.setColorAt(1, QColor(0, 0, 0, 40));
    p.fillRect(band, gloss);
    p.fillRect(QRect(0, 29, POPUP_W, 1), colour::EDGE);
    c.Text(QRect(12, 0, 220, 30), Q(words.title), Condensed(16, true), colour::TEXT,
           Qt::AlignLeft | Qt::AlignVCenter);
    QFont mark = Condensed(12, true);
    mark.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    // The mark has the band from 236 to 300, right-aligned, next to the title's box from 12 to
    // 232.
    c.Text(QRect(236, 0, 64, 30), Q(words.marks[0]), mark, QColor(255, 255, 255, 150),
           Qt::AlignRight | Qt::AlignVCenter);

    DrawClock(c, QPointF(54, 92), 32);
    const int left = 104;
    const int right = 300;
    const QRect used =
        c.Text(QRect(left, 42, right - left, 62), Q(body[0]), Sans(13, true), colour::TEXT);
    // The second box ends at row 146 whatever the first's height: a first paragraph ending at 80
    // gives a box from 87, 60 rows high.
    c.Text(QRect(left, used.bottom() + 7, right - left, 140 - used.bottom()), Q(body[1]), Sans(12),
           QColor(205, 226, 250));
    return c.Finish();
}

}  // namespace

// The pictures come in id order; the draft is added only when withDraft is set, under NEVER_SHOWN,
// drawn over the configure image.
std::vector<Picture> DrawPictures(int scale, bool withDraft) {
    std::vector<Picture> pictures;
    pictures.push_back({132, 24, Welcome(scale)});
    pictures.push_back({133, 24, Connect(scale)});
    pictures.push_back({134, 24, PowerUp(scale)});
    pictures.push_back({135, 24, CheckLed(135, scale)});
    pictures.push_back({136, 24, CheckLed(136, scale)});
    pictures.push_back({137, 16, Found(scale)});
    // Kept so the draft can be drawn over the same image that goes in as picture 138.
    const QImage configure = Configure(scale);
    pictures.push_back({138, 24, configure});
    pictures.push_back({139, 24, Completed(scale)});
    pictures.push_back({140, 24, Popup(140, scale)});
    pictures.push_back({141, 24, Popup(141, scale)});
    if (withDraft) pictures.push_back({NEVER_SHOWN, 24, WirelessDraft(configure)});
    return pictures;
}

}  // namespace art
