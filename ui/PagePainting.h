#pragma once
// The picture each window state shows, and its painting: the picture's
// top-left corner on the client area's, cut to the client area, no
// background filled first.

class QPainter;

namespace ui {

// 0 where there is no picture (the page or state is out of range).
int PagePictureId(int page);          // wizard page 0..8: 132..139, 138 for 8
int SearchPictureId(int searchState); // 0: 140, 1: 141

// Loads picture id and copies it to (0, 0) of a client area of the given
// size. With no picture (id 0, or none stored) nothing is painted, so the
// window's own background stays.
void PaintPicture(QPainter& painter, int pictureId, int clientWidth, int clientHeight);

}  // namespace ui
