#pragma once
// What the pictures share: fonts, colours, the dark patterned ground, the
// step frame (numeral column and header band), and text that is checked to
// fit its box and to keep off the places where the windows put controls.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include "res/art/Areas.h"
#include "res/art/Words.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace art {

// A layout mistake found while drawing; the build stops on it.
struct LayoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The language the pictures are drawn in from now on: a translation of the
// table's words (res/art/Words.h). English until set.
void SetWordsLanguage(res::Translate translate);

// Where the layout mistakes of the drawing go from now on: thrown as
// LayoutError (nullptr, the default: the build stops), or added to into
// while the drawing goes on as well as it can, for a language that is only
// looked at (the pseudo-translation, whose mistakes a test reports).
void CollectLayoutErrors(std::vector<std::string>* into);

namespace colour {
inline const QColor GROUND{10, 17, 31};
inline const QColor COLUMN{5, 9, 18};
inline const QColor TEXT{255, 255, 255};
inline const QColor SOFT_TEXT{160, 196, 235};   // captions under drawings
inline const QColor LIGHT_BLUE{138, 200, 255};  // the welcome page's text
inline const QColor GLOW{61, 155, 255};
inline const QColor BAND_DARK{9, 44, 104};
inline const QColor BAND_LIGHT{36, 118, 220};
inline const QColor EDGE{96, 176, 255};
}  // namespace colour

// Loads the DejaVu faces from dir once; every font of the pictures comes
// from here, never from whatever the machine would substitute.
void LoadFonts(const QString& dir);
QFont Sans(int pixelSize, bool bold = false);
QFont Condensed(int pixelSize, bool bold = false);

// One picture being drawn, at width x height and scale pixels for each of
// them: everything is placed in the picture's own coordinates, and a scale
// of 2 draws the same picture with four times the pixels, for screens that
// show each of its pixels as 2 x 2. Texts and drawings claim rectangles; a
// claim that overlaps a keep-out rectangle (where controls lie) or leaves
// the picture, or a text that runs into another text or a drawing (cables
// and arrows may pass by), is a LayoutError naming the picture. The texts drawn must
// be the picture's words (res/art/Words.h), each once: Finish checks.
class Canvas {
public:
    Canvas(int id, int width, int height, int scale = 1);
    // A picture drawn over a copy of another one (at that one's scale),
    // which already shows baseTexts.
    Canvas(int id, const QImage& base, std::vector<std::string> baseTexts);
    ~Canvas();

    int Id() const { return m_id; }
    int Scale() const { return m_scale; }
    QPainter& P() { return *m_painter; }
    QRect Rect() const { return m_rect; }
    // The picture's words in the language being drawn; a LayoutError when
    // it has none.
    const res::PictureWords& Words() const;

    void KeepOut(const QRect& r, const char* what);
    // A drawing's rectangle; a cable's or an arrow's ("a cable", "an
    // arrow") may cross texts.
    void Claim(const QRect& r, const char* what);

    // Word-wrapped text in box; fails when it does not fit. Returns the
    // rectangle the text took, so the next paragraph can follow it.
    QRect Text(const QRect& box, const QString& text, const QFont& font, const QColor& colour,
               int flags = Qt::AlignLeft | Qt::AlignTop);

    // Text with a soft halo of glow colour around its letters.
    void GlowText(const QRect& box, const QString& text, const QFont& font, const QColor& fill,
                  const QColor& glow, int radius, int flags = Qt::AlignCenter);

    // The finished picture: scale x its size in pixels, that scale as its
    // device pixel ratio.
    QImage Finish();

private:
    struct Zone {
        QRect rect;
        std::string what;
    };
    [[noreturn]] void Fail(const std::string& message) const;
    // A mistake the drawing can go on after: thrown, or collected.
    void Problem(const std::string& message) const;
    // A text's lines: inside the picture, off the keep-outs, the other
    // texts and the drawings.
    void ClaimText(const QRect& need, int flags, const QString& text, const QFont& font);

    int m_id;
    int m_scale;
    QRect m_rect;
    QImage m_image;
    std::vector<std::string> m_drawn;  // every text drawn, in drawing order
    std::optional<res::PictureWords> m_words;
    std::unique_ptr<QPainter> m_painter;
    std::vector<Zone> m_keepOut;
    std::vector<Zone> m_texts;     // where texts went
    std::vector<Zone> m_drawings;  // where drawings went, cables left out
};

// The height text takes wrapped at width.
int TextHeight(int width, const QString& text, const QFont& font);

// The box a text needs where box is too narrow for it: box widened to the
// text's unwrapped width, towards where grow says (Qt::AlignLeft: to the
// right, Qt::AlignRight: to the left, Qt::AlignHCenter: both ways alike),
// never narrower. box itself where the text fits it already, so a text
// that fits comes out exactly where it always did.
QRect RoomFor(const QRect& box, const QString& text, const QFont& font, int flags,
              Qt::Alignment grow);

// The dark ground with its faint repeated letters, over area.
void DrawGround(Canvas& c, const QRect& area);

// The shared frame of the step pictures, from the picture's words: ground,
// numeral column with the glowing step number, the step dots and the
// maker's mark, and the header band with the title and the subtitle, if
// any. Also marks the wizard's button row as keep-out.
void DrawStepFrame(Canvas& c);

// text in double quotes, on one line (a line break as \n), as mistakes name it.
std::string Quoted(const QString& text);

// A piece of the picture's words as Qt text.
inline QString Q(const std::string& text) { return QString::fromStdString(text); }

// The wizard buttons lie over the bottom right of every wizard picture.
void KeepOutWizardButtons(Canvas& c);

// Left edge, top and width of the body text of the step pictures.
constexpr int BODY_LEFT = 116;
constexpr int BODY_TOP = 84;
constexpr int BODY_RIGHT = 584;
constexpr int COLUMN_WIDTH = 96;
constexpr int BAND_HEIGHT = 66;

// One of the areas where the windows put controls (res/art/Areas.h).
inline QRect AreaRect(const res::Area& a) { return QRect(a.x, a.y, a.width, a.height); }

// Blurs an ARGB32 premultiplied image in place (three box passes, close to
// a Gaussian), used for the glows. radius is in the image's own pixels.
void Blur(QImage& image, int radius);

}  // namespace art
