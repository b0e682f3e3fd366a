#include "tests/support/Screen.h"

#include <QColor>
#include <QFile>
#include <QFontMetrics>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "platform/DialogTemplate.h"
#include "platform/FlatButton.h"
#include "platform/StaticControl.h"
#include "res/Languages.h"
#include "res/ResourceIds.h"

namespace wiztest {

using namespace res;

namespace {

QString PicturePath(int id) { return QStringLiteral(KV_ART_DIR "/picture-%1.bmp").arg(id); }

// Picture id in the language in use, as the drawing program wrote it: the
// stored English picture, or the language's preview of what the program
// shows (the pseudo-translation's from its own folder).
QString ExpectedPath(int id) {
    const QString code = QString::fromStdString(res::LanguageInUse());
    if (code.isEmpty()) return PicturePath(id);
    const QString dir = code == QLatin1String("pseudo") ? QStringLiteral(KV_PSEUDO_DIR)
                                                        : QStringLiteral(KV_ART_DIR);
    return QStringLiteral("%1/preview/%2/%3.png").arg(dir, code).arg(id);
}

// Bits per channel of the stored picture id: 8, or 5 for the 16-bit one.
int ChannelBits(int id) {
    QFile file(PicturePath(id));
    if (!file.open(QIODevice::ReadOnly)) return 8;
    const QByteArray header = file.read(30);
    return header.size() == 30 && uint8_t(header[28]) == 16 ? 5 : 8;
}

// How far each channel of p has gone from background b towards white (0 the
// background, 1 white); false when p is darker than b in some channel.
// Channels where b is already nearly white tell nothing and are left out.
bool Lightening(QRgb p, QRgb b, double& lo, double& hi) {
    const int ps[3] = {qRed(p), qGreen(p), qBlue(p)}, bs[3] = {qRed(b), qGreen(b), qBlue(b)};
    lo = 1;
    hi = 0;
    for (int c = 0; c < 3; ++c) {
        if (ps[c] < bs[c] - 3) return false;
        if (255 - bs[c] < 40) continue;
        const double a = (ps[c] - bs[c]) / (255.0 - bs[c]);
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    if (lo > hi) lo = hi = 0;  // no channel told anything
    return true;
}

std::string At(const QPoint& p) {
    return "(" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ")";
}

// Letters that reach a rectangle's top or bottom row were cut there; inkAt
// tells where a letter's strokes are.
std::string CutAtAnEdge(const QRect& rect, const std::function<bool(int, int)>& inkAt) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
        if (inkAt(x, rect.top())) return "letters cut at the top, at " + At({x, rect.top()});
        if (inkAt(x, rect.bottom()))
            return "letters cut at the bottom, at " + At({x, rect.bottom()});
    }
    return "";
}

// "" when rect holds white letters over the picture: each pixel the picture's
// own or lightened evenly towards white, enough ink for a word, most of the
// rectangle untouched, and the ink against the side it is aligned to.
std::string WhiteLetters(const QImage& shot, const QImage& picture, const QRect& rect,
                         Qt::Alignment align) {
    int ink = 0, untouched = 0, left = rect.right() + 1, right = rect.left() - 1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            double lo, hi;
            if (!Lightening(shot.pixel(x, y), picture.pixel(x, y), lo, hi) || hi - lo > 0.15)
                return "a pixel that is not white ink over the picture at " + At({x, y});
            if (hi < 0.05) ++untouched;
            if (lo > 0.8) {
                ++ink;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    const int area = rect.width() * rect.height();
    if (ink < 12) return "no white letters (" + std::to_string(ink) + " pixels of ink)";
    if (const std::string cut = CutAtAnEdge(
            rect,
            [&](int x, int y) {
                double lo, hi;
                return Lightening(shot.pixel(x, y), picture.pixel(x, y), lo, hi) && hi > 0.3;
            });
        !cut.empty())
        return cut;
    if (untouched < area * 2 / 5) return "the picture does not show around the letters";
    if ((align & Qt::AlignRight) && right < rect.right() - 4) return "letters not right-aligned";
    if ((align & Qt::AlignLeft) && left > rect.left() + 4) return "letters not left-aligned";
    return "";
}

// "" when rect hides the picture under a background of its own: one colour
// over most of it, and hardly a pixel of the picture.
std::string OwnBackground(const QImage& shot, const QImage& picture, const QRect& rect) {
    std::map<QRgb, int> colours;
    int pictureShows = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            ++colours[shot.pixel(x, y)];
            pictureShows += shot.pixel(x, y) == picture.pixel(x, y);
        }
    const int area = rect.width() * rect.height();
    int most = 0;
    for (const auto& [colour, count] : colours) most = std::max(most, count);
    if (pictureShows > area / 10) return "the picture shows through an ordinary label";
    if (most < area / 2) return "no background of its own";
    QRgb background = 0;
    for (const auto& [colour, count] : colours)
        if (count == most) background = colour;
    return CutAtAnEdge(rect, [&](int x, int y) {
        const QRgb p = shot.pixel(x, y);
        return std::abs(qGray(p) - qGray(background)) > 60;
    });
}

// What the window has put on the screen. The offscreen platform keeps each
// window's painted image, so a change the window was never asked to repaint
// shows here, where a fresh render (QWidget::grab) would paint it anew.
// Repaints already asked for reach the screen as events posted to the window
// or on the platform's next frame, a few milliseconds on: they are
// delivered, and the image read, until two reads in a row agree, so a busy
// machine cannot make the check read a half-painted window. Where the
// platform cannot grab, the fresh render is the best there is.
QImage Grab(QWidget* window) {
    QImage image;
    if (QScreen* screen = window->screen()) image = screen->grabWindow(window->winId()).toImage();
    if (image.size() != window->size()) image = window->grab().toImage();
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage OnScreen(QWidget* window) {
    QImage last;
    for (int round = 0; round < 100; ++round) {
        QCoreApplication::sendPostedEvents();
        QTest::qWait(10);
        QImage image = Grab(window);
        if (round > 0 && image == last) break;
        last = std::move(image);
    }
    return last;
}

// "" when every word of label shows, laid out as the label lays it out; a
// word wrapped onto a line below the label's height is lost to the user.
std::string WordsLost(const platform::StaticControl& label) {
    const int flags =
        (label.Style() & platform::SS_CENTERIMAGE) ? Qt::TextSingleLine : Qt::TextWordWrap;
    const QRect need =
        QFontMetrics(label.FittedFont()).boundingRect(label.rect(), flags, label.PlainText());
    if (need.height() <= label.height() && need.width() <= label.width()) return "";
    return "label " + label.objectName().mid(2).toStdString() + " (\"" +
           label.PlainText().toStdString() + "\") needs " + std::to_string(need.width()) + "x" +
           std::to_string(need.height()) + " px and has " + std::to_string(label.width()) + "x" +
           std::to_string(label.height()) + "; ";
}

}  // namespace

QImage ExpectedPicture(int id) {
    const QString path = ExpectedPath(id);
    QImage image(path, path.endsWith(QLatin1String(".bmp")) ? "BMP" : "PNG");
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

std::string ImageMismatch(const QImage& shotIn, int pictureId, const std::vector<QRect>& covered,
                          const std::vector<std::pair<QRect, LabelCheck>>& labels) {
    const QImage picture = ExpectedPicture(pictureId);
    if (picture.isNull()) return "no picture " + std::to_string(pictureId) + " to compare with";
    const QImage shot = shotIn.convertToFormat(QImage::Format_RGB32);
    if (shot.width() > picture.width() || shot.height() > picture.height())
        return "the window is larger than picture " + std::to_string(pictureId);

    const int drop = 8 - ChannelBits(pictureId);
    const QRgb keep = qRgb(0xFF >> drop, 0xFF >> drop, 0xFF >> drop);
    int differing = 0;
    QPoint first;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QPoint p(x, y);
            if (std::any_of(covered.begin(), covered.end(),
                            [&](const QRect& r) { return r.contains(p); }))
                continue;
            // A 5-bit channel may be widened to 8 bits by shifting or by
            // scaling: compare what both keep.
            const QRgb s = shot.pixel(p) >> drop & keep, e = picture.pixel(p) >> drop & keep;
            if (s != e && differing++ == 0) first = p;
        }
    std::string out;
    if (differing)
        out += std::to_string(differing) + " pixels differ from picture " +
               std::to_string(pictureId) + ", the first at " + At(first) + "; ";
    for (const auto& [rect, label] : labels) {
        const std::string m = label.look == LabelLook::WhiteOnPicture
                                  ? WhiteLetters(shot, picture, rect, label.align)
                                  : OwnBackground(shot, picture, rect);
        if (!m.empty()) out += "control " + std::to_string(label.id) + ": " + m + "; ";
    }
    return out;
}

namespace {

std::string WindowMismatch(QWidget* window, int frame, int pictureId,
                           const std::vector<LabelCheck>& labels) {
    const QImage whole = OnScreen(window);
    const QRect client = window->rect().adjusted(frame, frame, -frame, -frame);
    const QImage shot = whole.copy(client);

    // The controls (a window over this one, such as the popup, is not in its
    // picture).
    std::vector<QWidget*> shown;
    std::vector<QRect> covered;
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !child->isWindow()) {
            shown.push_back(child);
            covered.push_back(child->geometry().translated(-frame, -frame));
        }

    std::string out;
    // Controls may share a border pixel or two (the edits of the port rows
    // are taller than their spacing); one control over another is a fault.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const QRect both = shown[i]->geometry() & shown[j]->geometry();
            if (both.width() > 3 && both.height() > 3)
                out += shown[i]->objectName().toStdString() + " and " +
                       shown[j]->objectName().toStdString() + " overlap; ";
        }
    std::vector<std::pair<QRect, LabelCheck>> placed;
    for (const LabelCheck& label : labels) {
        QWidget* control = window->findChild<QWidget*>(QStringLiteral("id%1").arg(label.id));
        if (control && control->isVisible()) {
            placed.push_back({control->geometry().translated(-frame, -frame), label});
            if (auto* words = dynamic_cast<platform::StaticControl*>(control))
                out += WordsLost(*words);
        } else
            out += "label " + std::to_string(label.id) + " is not shown; ";
    }
    // The buttons are white words on the picture too, centred.
    for (auto* button : window->findChildren<platform::FlatButton*>(Qt::FindDirectChildrenOnly))
        if (button->isVisible() && button->isEnabled()) {
            // Inside the frame a focused button draws round its edge.
            placed.push_back({button->geometry().translated(-frame, -frame).adjusted(1, 1, -1, -1),
                              {button->objectName().mid(2).toInt(), LabelLook::WhiteOnPicture,
                               Qt::AlignHCenter}});
            QFont bold = button->font();
            bold.setBold(true);
            const QSize need = QFontMetrics(bold).size(Qt::TextShowMnemonic, button->text());
            if (need.width() > button->width() - 2 || need.height() > button->height() - 2)
                out += "button " + button->text().toStdString() + " is cut; ";
        }
    return ImageMismatch(shot, pictureId, covered, placed) + out;
}

}  // namespace

std::string ScreenMismatch(QWidget* window, int frame, int pictureId,
                           const std::vector<LabelCheck>& labels) {
    if (!window || !window->isVisible()) return "no window on the screen";
    return WindowMismatch(window, frame, pictureId, labels);
}

std::vector<LabelCheck> SettingsFormLabels() {
    const Qt::Alignment R = Qt::AlignRight, L = Qt::AlignLeft;
    const LabelLook W = LabelLook::WhiteOnPicture;
    return {{IDC_LABEL_MAC, W, R},      {IDC_LABEL_IP, W, R},          {IDC_LABEL_NETMASK, W, R},
            {IDC_LABEL_TCP_PORT, W, L}, {IDC_LABEL_DEVICE_TYPE, W, L}, {IDC_LABEL_PORT1, W, R},
            {IDC_LABEL_PORT2, W, R},    {IDC_LABEL_PORT3, W, R},       {IDC_LABEL_PORT4, W, R}};
}

std::vector<LabelCheck> WirelessFormLabels() {
    const LabelLook O = LabelLook::OwnBackground;
    return {{IDC_LABEL_USERNAME, O, Qt::AlignRight},
            {IDC_LABEL_PASSWORD, O, Qt::AlignRight},
            {IDC_LABEL_CONNECTION, O, Qt::AlignRight}};
}

}  // namespace wiztest
