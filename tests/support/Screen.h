#pragma once
// What a window shows, as a user sees it: a grab of the window compared with
// the picture it should show, pixel for pixel wherever no control covers
// it, and inside each label the letters it should draw over that picture.
// The expected pictures are the files the drawing program wrote, read with
// Qt's own BMP reader, so a fault in the program's loader or in its table
// of picture ids cannot hide behind the same fault here.

#include <QImage>
#include <QRect>

#include <string>
#include <vector>

class QWidget;

namespace wiztest {

// Picture id (132-142) as the drawing program wrote it, in the language in
// use (res/Languages.h); null when missing.
QImage ExpectedPicture(int id);

// How a label looks on a picture.
enum class LabelLook {
    WhiteOnPicture,  // only white letters, the picture around and between them
    OwnBackground,   // an ordinary label: its own background, the picture hidden
};

struct LabelCheck {
    int id;
    LabelLook look;
    Qt::Alignment align;  // Qt::AlignLeft or Qt::AlignRight: where the letters sit
};

// "" when window (a platform dialog whose client area starts frame pixels
// inside it) shows on the screen picture pictureId outside its visible
// controls, each label in labels looks as it should with all its words,
// each enabled flat button draws its word in white on the picture, and no
// control stands over another; otherwise what differs.
std::string ScreenMismatch(QWidget* window, int frame, int pictureId,
                           const std::vector<LabelCheck>& labels = {});

// The same check on an image of the client area (a saved render), with the
// rectangles of the controls and of the labels (client pixels) given.
std::string ImageMismatch(const QImage& shot, int pictureId, const std::vector<QRect>& covered,
                          const std::vector<std::pair<QRect, LabelCheck>>& labels = {});

// The nine labels of the settings form: white letters on the picture.
std::vector<LabelCheck> SettingsFormLabels();
// The three labels of the wireless form: ordinary labels.
std::vector<LabelCheck> WirelessFormLabels();

}  // namespace wiztest
