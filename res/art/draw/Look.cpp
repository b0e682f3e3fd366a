/*
 * Supplies the shared drawing machinery for the pictures: fonts loaded once per run, a three-pass
 * box blur, text measurement, and a Canvas that paints into a scaled image while recording the
 * rectangles its texts and drawings take. Each Text, GlowText and Claim call checks its rectangle
 * against the picture, the keep-out zones and earlier claims, and reports a clash through Problem,
 * which either appends to the list given to CollectLayoutErrors or throws. The words language is
 * read when a Canvas is built, so SetWordsLanguage comes before the canvases it should affect, and
 * Sans and Condensed read the families that LoadFonts stores. Finish checks that the texts drawn
 * match the picture's words. DrawStepFrame builds the ground, step column and title band of a step
 * picture from those words.
 */
#include "res/art/draw/Look.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace art {

namespace {

// Family names returned by AddFont, kept for Sans and Condensed.
struct FontFamilies {
    QString sans;
    QString condensed;
};

// A function-local static, so every canvas of the run shares the families LoadFonts set.
FontFamilies& Families() {
    static FontFamilies families;
    return families;
}

// The drawing program draws one language at a time: the words' language
// and where mistakes go are set for the run, as the fonts are.
res::Translate& WordsLanguage() {
    static res::Translate translate;
    return translate;
}

// Returns a reference to the pointer so CollectLayoutErrors can reassign it; while it is null,
// Problem throws instead of collecting.
std::vector<std::string>*& CollectedErrors() {
    static std::vector<std::string>* into = nullptr;
    return into;
}

// Looks up the English words by picture id and translates them into the run's language; with no
// entry the result is empty, and Words() later reports that through Fail.
std::optional<res::PictureWords> WordsOf(int id) {
    const res::PictureWords* english = res::FindPictureWords(id);
    if (!english) return std::nullopt;
    return res::Translated(*english, WordsLanguage());
}

// Loads file and returns its family named family, which must be among the
// names the file declares.
QString AddFont(const QString& dir, const char* file, const QString& family) {
    const int id = QFontDatabase::addApplicationFont(dir + '/' + file);
    // A negative id means the file did not load; the family check also catches a file that loads
    // but declares another family. Both throw, naming the file and the directory.
    if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(family))
        throw LayoutError(std::string("cannot load font ") + file + " from " + dir.toStdString());
    return family;
}

QFont MakeFont(const QString& family, int pixelSize, bool bold) {
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// One pass of a running-sum box blur along rows (step 1) or columns.
void BoxPass(QImage& image, int radius, bool horizontal) {
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    // A copy of the current line's channels, so the running sum reads original values while the
    // pixels are being overwritten.
    std::vector<std::array<int, 4>> line(length);
    for (int l = 0; l < lines; ++l) {
        auto pixel = [&](int i) -> QRgb& {
            const int x = horizontal ? i : l;
            const int y = horizontal ? l : i;
            return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        };
        for (int i = 0; i < length; ++i) {
            const QRgb c = pixel(i);
            line[i] = {qAlpha(c), qRed(c), qGreen(c), qBlue(c)};
        }
        // Pixels outside the line count as transparent black.
        std::array<int, 4> sum{};
        // The starting sum covers line[0..radius], the window centred on pixel 0 with its left
        // half outside the line. Dividing by the full span even at the ends makes edges fade
        // toward transparent: with radius 2, span is 5 and pixel 0 gets
        // (line[0]+line[1]+line[2])/5.
        const int span = 2 * radius + 1;
        for (int i = 0; i <= radius && i < length; ++i)
            for (int k = 0; k < 4; ++k) sum[k] += line[i][k];
        // After writing pixel i, the entering value i+radius+1 is added and the leaving value
        // i-radius removed, so the sum for i+1 covers i+1-radius..i+1+radius; with radius 1, pixel
        // 0 uses line[0]+line[1], and pixel 1 uses line[0..2].
        for (int i = 0; i < length; ++i) {
            pixel(i) = qRgba(sum[1] / span, sum[2] / span, sum[3] / span, sum[0] / span);
            if (i + radius + 1 < length)
                for (int k = 0; k < 4; ++k) sum[k] += line[i + radius + 1][k];
            if (i - radius >= 0)
                for (int k = 0; k < 4; ++k) sum[k] -= line[i - radius][k];
        }
    }
}

// Where text drawn into box with flags lands. Measured top-aligned in an
// open-ended box and then placed: Qt's own bounding rectangle for bottom or
// centred wrapped text reports a line more than it draws.
QRect Measure(const QRect& box, int flags, const QString& text, const QFont& font) {
    const int vertical = flags & Qt::AlignVertical_Mask;
    // A box 2^20 tall lets wrapping never run out of height; only the horizontal flags are kept,
    // with top alignment forced.
    QRect need =
        QFontMetrics(font).boundingRect(QRect(box.left(), box.top(), box.width(), 1 << 20),
                                        (flags & ~Qt::AlignVertical_Mask) | Qt::AlignTop, text);
    // The measured block is then placed as the vertical flags say: with a box at top 10 and height
    // 30, a centred 20-high block gets top 10 + (30 - 20) / 2 = 15.
    if (vertical & Qt::AlignBottom)
        need.moveBottom(box.bottom());
    else if (vertical & Qt::AlignVCenter)
        need.moveTop(box.top() + (box.height() - need.height()) / 2);
    return need;
}

// The rectangles the lines of text take when need (from Measure) holds it
// laid out with flags: a paragraph's short last line leaves room beside it
// that a drawing may use.
std::vector<QRect> LineRects(const QRect& need, int flags, const QString& text, const QFont& font) {
    std::vector<QRect> lines;
    const QFontMetrics metrics(font);
    // y advances by lineSpacing per line across all paragraphs, while each rectangle is only the
    // font's height tall.
    int y = need.top();
    // Each newline starts a separate layout, matching how drawText breaks lines.
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode((flags & Qt::TextWordWrap) ? QTextOption::WordWrap
                                                      : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(need.width());
            // Rounded up so the rectangle covers a partly used last pixel.
            const int width = qCeil(line.naturalTextWidth());
            int x = need.left();
            // Horizontal placement inside need follows the alignment: a 120-wide line in a
            // 200-wide need, centred, starts 40 in.
            if (flags & Qt::AlignHCenter)
                x += (need.width() - width) / 2;
            else if (flags & Qt::AlignRight)
                x += need.width() - width;
            lines.emplace_back(x, y, width, metrics.height());
            y += metrics.lineSpacing();
        }
        layout.endLayout();
    }
    // If no line was produced, the whole need stands in, so the text still claims room.
    if (lines.empty()) lines.push_back(need);
    return lines;
}

}  // namespace

// Wraps the text in double quotes and writes newlines as \n so a text's name stays on one line in
// messages; every other byte of its UTF-8 form passes through unchanged.
std::string Quoted(const QString& text) {
    std::string out = "\"";
    for (const char c : text.toStdString())
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

// Only canvases built afterwards see the new language, since WordsOf runs in the Canvas
// constructor.
void SetWordsLanguage(res::Translate translate) { WordsLanguage() = std::move(translate); }

// The list is not owned: the caller keeps it alive while collecting, and null switches back to
// throwing.
void CollectLayoutErrors(std::vector<std::string>* into) { CollectedErrors() = into; }

// Each bold file is registered under the same family name as its regular file, so setBold in
// MakeFont picks it; AddFont throws if a bold file declares another family.
void LoadFonts(const QString& dir) {
    FontFamilies& f = Families();
    f.sans = AddFont(dir, "DejaVuSans.ttf", QStringLiteral("DejaVu Sans"));
    AddFont(dir, "DejaVuSans-Bold.ttf", f.sans);
    f.condensed = AddFont(dir, "DejaVuSansCondensed.ttf", QStringLiteral("DejaVu Sans Condensed"));
    AddFont(dir, "DejaVuSansCondensed-Bold.ttf", f.condensed);
}

QFont Sans(int pixelSize, bool bold) { return MakeFont(Families().sans, pixelSize, bold); }

QFont Condensed(int pixelSize, bool bold) {
    return MakeFont(Families().condensed, pixelSize, bold);
}

// Three horizontal-then-vertical box passes approximate a Gaussian; a radius of zero or less
// leaves the image as it is.
void Blur(QImage& image, int radius) {
    if (radius <= 0) return;
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(image, radius, true);
        BoxPass(image, radius, false);
    }
}

// The image is width*scale by height*scale pixels with a device pixel ratio of scale, so drawing
// works in picture units and Rect() stays width x height: 600 x 400 at scale 2 gives 1200 x 800
// pixels.
Canvas::Canvas(int id, int width, int height, int scale)
    : m_id(id),
      m_scale(scale),
      m_rect(0, 0, width, height),
      m_image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied),
      m_words(WordsOf(id)) {
    if (scale < 1) Fail("scale " + std::to_string(scale));
    m_image.setDevicePixelRatio(scale);
    m_image.fill(colour::GROUND);
    m_painter = std::make_unique<QPainter>(&m_image);
    m_painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                              QPainter::SmoothPixmapTransform);
}

// Continues drawing on an existing image: the scale comes from its rounded device pixel ratio and
// the rectangle from its device-independent size. baseTexts count as already drawn for Finish,
// while keep-out zones and claims start empty.
Canvas::Canvas(int id, const QImage& base, std::vector<std::string> baseTexts)
    : m_id(id),
      m_scale(qRound(base.devicePixelRatio())),
      m_rect(QPoint(0, 0), base.deviceIndependentSize().toSize()),
      m_image(base.convertToFormat(QImage::Format_ARGB32_Premultiplied)),
      m_drawn(std::move(baseTexts)),
      m_words(WordsOf(id)) {
    m_painter = std::make_unique<QPainter>(&m_image);
    m_painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                              QPainter::SmoothPixmapTransform);
}

// Fail throws, so a reference is returned only when words were found.
const res::PictureWords& Canvas::Words() const {
    if (!m_words) Fail("has no words in res/art/Words.cpp");
    return *m_words;
}

Canvas::~Canvas() = default;

// Always throws a LayoutError prefixed with the picture id.
void Canvas::Fail(const std::string& message) const {
    throw LayoutError("picture " + std::to_string(m_id) + ": " + message);
}

// Collected messages also carry the scale, so the same picture drawn at two scales reports
// separately; without a list this throws through Fail.
void Canvas::Problem(const std::string& message) const {
    if (std::vector<std::string>* into = CollectedErrors())
        into->push_back("picture " + std::to_string(m_id) + " at " + std::to_string(m_scale) +
                        "x: " + message);
    else
        Fail(message);
}

void Canvas::KeepOut(const QRect& r, const char* what) { m_keepOut.push_back({r, what}); }

// Checks run in order and, while collecting, each clash is recorded and the claim still stored.
// Cables and arrows, matched exactly by their what string, skip the text check and are never
// stored, so later texts may cross them too.
void Canvas::Claim(const QRect& r, const char* what) {
    if (!Rect().contains(r)) Problem(std::string(what) + " leaves the picture");
    for (const Zone& zone : m_keepOut)
        if (zone.rect.intersects(r)) Problem(std::string(what) + " lies over the " + zone.what);
    // Cables and arrows are lines whose rectangles hold mostly ground: they
    // may pass by a text.
    if (std::string(what) == "a cable" || std::string(what) == "an arrow") return;
    for (const Zone& text : m_texts)
        if (text.rect.intersects(r))
            Problem(std::string(what) + " lies over the text " + text.what);
    m_drawings.push_back({r, what});
}

// The whole need is checked against the picture and the keep-out zones, but texts and drawings are
// checked line by line from LineRects, so a drawing beside a short last line passes. Each line is
// then stored as a text zone under the quoted text.
void Canvas::ClaimText(const QRect& need, int flags, const QString& text, const QFont& font) {
    const std::string name = Quoted(text);
    if (!Rect().contains(need)) Problem("text " + name + " leaves the picture");
    for (const Zone& zone : m_keepOut)
        if (zone.rect.intersects(need)) Problem("text " + name + " lies over the " + zone.what);
    for (const QRect& line : LineRects(need, flags, text, font)) {
        for (const std::vector<Zone>* others : {&m_texts, &m_drawings})
            for (const Zone& other : *others)
                if (other.rect.intersects(line))
                    Problem("text " + name + " runs into " +
                            (others == &m_texts ? "the text " + other.what : other.what));
        m_texts.push_back({line, name});
    }
}

QRect Canvas::Text(const QRect& box, const QString& text, const QFont& font, const QColor& colour,
                   int flags) {
    // Text always wraps, in measuring, claiming and drawing alike.
    flags |= Qt::TextWordWrap;
    const QRect need = Measure(box, flags, text, font);
    // When problems are collected, a text too big is still claimed and drawn.
    if (need.width() > box.width() || need.height() > box.height())
        Problem("text " + Quoted(text) + " needs " + std::to_string(need.width()) + "x" +
                std::to_string(need.height()) + ", has " + std::to_string(box.width()) + "x" +
                std::to_string(box.height()));
    ClaimText(need, flags, text, font);
    // Recorded for the comparison in Finish.
    m_drawn.push_back(text.toStdString());
    QPainter& p = *m_painter;
    p.setFont(font);
    p.setPen(colour);
    // Drawn into the whole box; the returned need is the part actually taken, for callers to place
    // things beside it.
    p.drawText(box, flags, text);
    return need;
}

void Canvas::GlowText(const QRect& box, const QString& text, const QFont& font, const QColor& fill,
                      const QColor& glow, int radius, int flags) {
    if (text.contains('\n')) Fail("glowing text is one line");
    // Measured without forced wrapping, as one line.
    const QRect need = Measure(box, flags, text, font);
    if (need.width() > box.width() || need.height() > box.height())
        Problem("glowing text " + Quoted(text) + " does not fit");
    ClaimText(need, flags, text, font);
    m_drawn.push_back(text.toStdString());

    // As outlines rather than through the glyph cache: the same text then
    // comes out pixel for pixel the same in every picture that has it.
    const QFontMetricsF fm(font);
    QPainterPath path;
    path.addText(0, 0, font, text);
    // The outline starts at origin 0 on the baseline; x and the baseline are placed by hand from
    // the font metrics. Bottom alignment uses bottom()+1 because a QRect's bottom is inclusive.
    qreal x = box.left();
    if (flags & Qt::AlignHCenter)
        x += (box.width() - fm.horizontalAdvance(text)) / 2;
    else if (flags & Qt::AlignRight)
        x += box.width() - fm.horizontalAdvance(text);
    qreal baseline = box.top() + fm.ascent();
    if (flags & Qt::AlignVCenter)
        baseline = box.top() + (box.height() - fm.height()) / 2 + fm.ascent();
    else if (flags & Qt::AlignBottom)
        baseline = box.bottom() + 1 - fm.descent();
    path.translate(x, baseline);

    // The halo is drawn on a margin around the box and blurred there, so it
    // fades out instead of ending at the box's edge. It has the picture's
    // own pixels, so it is blurred as far in the picture at every scale.
    const int margin = 3 * radius;
    // A margin of three radii on each side: radius 9 gives 27.
    const QPoint origin = box.topLeft() - QPoint(margin, margin);
    // Sized in device pixels with the canvas's ratio, so painting into it uses picture units.
    QImage halo((box.size() + QSize(2 * margin, 2 * margin)) * m_scale,
                QImage::Format_ARGB32_Premultiplied);
    halo.setDevicePixelRatio(m_scale);
    halo.fill(Qt::transparent);
    {
        QPainter hp(&halo);
        hp.setRenderHint(QPainter::Antialiasing);
        hp.setPen(Qt::NoPen);
        hp.setBrush(glow);
        // Shifted by -origin so the halo's top-left corner matches origin in the picture.
        hp.drawPath(path.translated(-origin));
    }
    // The radius is multiplied by the scale because the halo is blurred in device pixels: radius 9
    // at scale 2 blurs 18 pixels, the same distance in the picture.
    Blur(halo, radius * m_scale);
    QPainter& p = *m_painter;
    // Drawn twice to deepen the glow.
    p.drawImage(origin, halo);
    p.drawImage(origin, halo);
    // Saved and restored so the fill brush and empty pen do not reach later drawing.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

// Ends the painter, so nothing may be drawn on this canvas afterwards.
QImage Canvas::Finish() {
    m_painter->end();
    // Every word of the picture drawn, each once, and nothing else.
    std::vector<std::string> drawn = m_drawn;
    // Both lists are compared sorted, so duplicates count: a word drawn twice shows as extra. Only
    // the first extra and first missing text go into the message.
    std::vector<std::string> words = res::DrawnTexts(Words());
    std::sort(drawn.begin(), drawn.end());
    std::sort(words.begin(), words.end());
    if (drawn != words) {
        std::vector<std::string> extra, missing;
        std::set_difference(drawn.begin(), drawn.end(), words.begin(), words.end(),
                            std::back_inserter(extra));
        std::set_difference(words.begin(), words.end(), drawn.begin(), drawn.end(),
                            std::back_inserter(missing));
        Problem("draws other texts than its words: " +
                (extra.empty() ? std::string() : "not in its words \"" + extra.front() + "\" ") +
                (missing.empty() ? std::string() : "not drawn \"" + missing.front() + "\""));
    }
    // RGB32 drops the alpha channel.
    return m_image.convertToFormat(QImage::Format_RGB32);
}

// The height text takes when wrapped left-aligned at width, measured in a box too tall to limit
// it.
int TextHeight(int width, const QString& text, const QFont& font) {
    return Measure(QRect(0, 0, width, 1 << 20), Qt::AlignLeft | Qt::TextWordWrap, text, font)
        .height();
}

// Returns box unchanged when the text fits. Otherwise only the width grows, by the unwrapped
// one-line excess rounded down to even: width 200 and unwrapped 213 give 14, and a centred grow
// adds 7 on each side. Text that is only too tall comes back unchanged.
QRect RoomFor(const QRect& box, const QString& text, const QFont& font, int flags,
              Qt::Alignment grow) {
    flags |= Qt::TextWordWrap;
    const QRect need = Measure(box, flags, text, font);
    if (need.width() <= box.width() && need.height() <= box.height()) return box;
    const int unwrapped =
        Measure(QRect(0, 0, 1 << 20, box.height()), flags & ~Qt::TextWordWrap, text, font).width();
    // An even growth keeps a centred text's centre where it was.
    const int more = std::max(0, unwrapped - box.width() + 1) / 2 * 2;
    if (grow & Qt::AlignHCenter) return box.adjusted(-more / 2, 0, more / 2, 0);
    if (grow & Qt::AlignRight) return box.adjusted(-more, 0, 0, 0);
    return box.adjusted(0, 0, more, 0);
}

void DrawGround(Canvas& c, const QRect& area) {
    QPainter& p = c.P();
    p.save();
    p.setClipRect(area);
    // The light's centre sits 15% of the width right of the middle, with a radius of three
    // quarters of the longer side.
    QRadialGradient light(QPointF(area.center().x() + area.width() * 0.15, area.center().y()),
                          std::max(area.width(), area.height()) * 0.75);
    light.setColorAt(0, QColor(17, 29, 50));
    light.setColorAt(1, colour::GROUND);
    p.fillRect(area, light);

    // Letters in staggered rows, too faint to read as text; they give the
    // ground a texture without disturbing white writing laid over it.
    const QString letters = QStringLiteral("VEXA");
    p.setFont(Condensed(13, true));
    p.setPen(QColor(120, 160, 225, 14));
    const int dx = 30;
    const int dy = 24;
    int row = 0;
    // Rows start one step above and columns one step left so cut letters fill the edges; odd rows
    // shift half a step, and each row's letter index starts at its row number, so every row begins
    // one letter later.
    for (int y = area.top() - dy; y < area.bottom() + dy; y += dy, ++row) {
        int i = row;
        for (int x = area.left() - dx + (row % 2) * dx / 2; x < area.right() + dx; x += dx, ++i)
            p.drawText(QPoint(x, y), QString(letters[i % letters.size()]));
    }
    p.restore();
}

void KeepOutWizardButtons(Canvas& c) { c.KeepOut(AreaRect(res::WIZARD_BUTTONS), "wizard buttons"); }

namespace {

// Paints the left column: label, the step number glowing, the mark near the bottom, and a dot per
// step. Texts go through Text and GlowText, so they are claimed and recorded for Finish.
void DrawColumn(Canvas& c, int step, const std::string& mark) {
    QPainter& p = c.P();
    const QRect column(0, 0, COLUMN_WIDTH, c.Rect().height());
    QLinearGradient g(column.topLeft(), column.bottomLeft());
    g.setColorAt(0, QColor(7, 14, 30));
    g.setColorAt(0.5, colour::COLUMN);
    g.setColorAt(1, QColor(3, 6, 12));
    p.fillRect(column, g);
    QLinearGradient edge(0, 0, 0, column.height());
    edge.setColorAt(0, QColor(70, 140, 230, 200));
    edge.setColorAt(1, QColor(70, 140, 230, 30));
    p.fillRect(QRect(COLUMN_WIDTH - 1, 0, 1, column.height()), edge);

    QFont label = Condensed(12, true);
    label.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    c.Text(QRect(0, 14, COLUMN_WIDTH, 16), Q(c.Words().stepLabel), label, colour::SOFT_TEXT,
           Qt::AlignHCenter | Qt::AlignTop);
    c.GlowText(QRect(4, 26, COLUMN_WIDTH - 8, 116), QString::number(step), Sans(92, true),
               QColor(232, 244, 255), colour::GLOW, 9);

    QFont markFont = Condensed(15, true);
    markFont.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    c.Text(QRect(0, c.Rect().height() - 40, COLUMN_WIDTH, 24), Q(mark), markFont,
           QColor(120, 170, 230, 170), Qt::AlignCenter);

    // One dot per step, the current one lit: where this page lies in the run.
    constexpr int STEPS = 7;
    const int top = 168;
    const int gap = 24;
    for (int s = 1; s <= STEPS; ++s) {
        const QPointF centre(COLUMN_WIDTH / 2.0, top + (s - 1) * gap);
        if (s < STEPS) {
            p.setPen(QPen(QColor(40, 80, 140), 2));
            p.drawLine(centre + QPointF(0, 6), centre + QPointF(0, gap - 6));
        }
        if (s == step) {
            QRadialGradient halo(centre, 12);
            halo.setColorAt(0, QColor(90, 180, 255, 200));
            halo.setColorAt(1, QColor(90, 180, 255, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(halo);
            p.drawEllipse(centre, 12, 12);
            p.setBrush(QColor(230, 245, 255));
            p.drawEllipse(centre, 5, 5);
        } else if (s < step) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(50, 120, 210));
            p.drawEllipse(centre, 4, 4);
        } else {
            p.setPen(QPen(QColor(50, 90, 150), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(centre, 4, 4);
        }
    }
}

// Paints the band right of the column: a gradient, a gloss with a hard change at mid-height, a
// 2-pixel bottom edge and an 8-pixel shadow below it.
void DrawBand(Canvas& c, const QString& title, const QString& subtitle) {
    QPainter& p = c.P();
    const QRect band(COLUMN_WIDTH, 0, c.Rect().width() - COLUMN_WIDTH, BAND_HEIGHT);
    QLinearGradient g(band.topLeft(), band.topRight());
    g.setColorAt(0, colour::BAND_DARK);
    g.setColorAt(0.55, colour::BAND_LIGHT);
    g.setColorAt(1, QColor(22, 86, 178));
    p.fillRect(band, g);
    QLinearGradient gloss(band.topLeft(), band.bottomLeft());
    gloss.setColorAt(0, QColor(255, 255, 255, 40));
    gloss.setColorAt(0.5, QColor(255, 255, 255, 8));
    gloss.setColorAt(0.51, QColor(0, 0, 0, 0));
    gloss.setColorAt(1, QColor(0, 0, 0, 50));
    p.fillRect(band, gloss);
    QLinearGradient edge(band.bottomLeft(), band.bottomRight());
    edge.setColorAt(0, colour::EDGE);
    edge.setColorAt(1, QColor(96, 176, 255, 60));
    p.fillRect(QRect(band.left(), band.bottom() - 1, band.width(), 2), edge);
    QLinearGradient shadow(0, BAND_HEIGHT, 0, BAND_HEIGHT + 8);
    shadow.setColorAt(0, QColor(0, 0, 0, 110));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRect(band.left(), BAND_HEIGHT, band.width(), 8), shadow);

    const QRect textArea(BODY_LEFT, 0, BODY_RIGHT - BODY_LEFT, BAND_HEIGHT);
    // Without a subtitle the title is centred in the band's height; with one, the title sits on a
    // line ending at y 38 and the subtitle starts at 40.
    if (subtitle.isEmpty()) {
        c.Text(textArea, title, Condensed(24, true), colour::TEXT,
               Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        c.Text(QRect(BODY_LEFT, 9, textArea.width(), 30), title, Condensed(24, true), colour::TEXT,
               Qt::AlignLeft | Qt::AlignBottom);
        c.Text(QRect(BODY_LEFT, 40, textArea.width(), 18), subtitle, Sans(12),
               QColor(205, 228, 255), Qt::AlignLeft | Qt::AlignTop);
    }
}

}  // namespace

// Throws directly rather than through Problem, so a step picture without a positive step and
// exactly one mark is never merely collected. The keep-out zone is set first so the column's and
// band's texts are checked against the wizard buttons, and the ground is painted before the column
// and band go over it.
void DrawStepFrame(Canvas& c) {
    const res::PictureWords& words = c.Words();
    if (words.step <= 0 || words.marks.size() != 1)
        throw LayoutError("picture " + std::to_string(c.Id()) +
                          ": a step picture has a step and one mark");
    KeepOutWizardButtons(c);
    DrawGround(c, c.Rect());
    DrawColumn(c, words.step, words.marks[0]);
    DrawBand(c, Q(words.title), Q(words.subtitle));
}

}  // namespace art
