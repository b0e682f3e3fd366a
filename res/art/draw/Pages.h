#pragma once
// The program's pictures, drawn from nothing but code and the DejaVu fonts.

#include "res/art/draw/Dib.h"

#include <QImage>

#include <vector>

namespace art {

struct Picture {
    int id;
    int bitCount;  // depth of the stored DIB
    QImage image;
};

// Pictures 132 to 142 in id order, at scale pixels for each of their
// pixels (the stored ones at 1, larger ones for screens that show each
// pixel as scale x scale), in the language the words are drawn in
// (SetWordsLanguage). Without the draft, NEVER_SHOWN is left out: a
// language other than English has no use for it. Throws LayoutError when a
// text does not fit, something lands where the windows put their controls,
// or a picture's texts are not its words (res/art/Words.h), unless the
// mistakes are collected (CollectLayoutErrors).
std::vector<Picture> DrawPictures(int scale = 1, bool withDraft = true);

// The scales the pictures are drawn at besides 1, and the one picture that
// no window shows (so it needs no larger copy).
inline constexpr int HIDPI_SCALES[] = {2};
inline constexpr int NEVER_SHOWN = 142;

}  // namespace art
